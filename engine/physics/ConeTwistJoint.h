#pragma once
#include "engine/physics/Joint.h"

namespace engine
{

/// A ball joint whose swing stays inside a cone and whose twist about `axis` is limited (shoulders,
/// hips, neck of a ragdoll).
class ConeTwistJoint final : public Joint
{
public:
    /// Axis of the first swing limit, in this object's local space (made perpendicular to `axis`).
    Vector3 swingAxis = Vector3::Up();
    /// Largest twist about `axis` either way, in degrees.
    float twistLimit = 20.0f;
    /// Largest swing about `swingAxis`, in degrees.
    float swing1Limit = 45.0f;
    /// Largest swing about the axis perpendicular to both, in degrees.
    float swing2Limit = 45.0f;

    /// Declares the scene-data fields.
    static void Register(Registry& r);
};

} // namespace engine
