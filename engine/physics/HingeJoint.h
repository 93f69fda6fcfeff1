#pragma once
#include "engine/physics/Joint.h"

namespace engine
{

/// A hinge turning about `axis` (knees, elbows, spine of a ragdoll).
class HingeJoint final : public Joint
{
public:
    /// Whether the angle is kept between limitMin and limitMax.
    bool useLimits = false;
    /// Smallest angle in degrees (relative to the pose when the link was made).
    float limitMin = -45.0f;
    /// Largest angle in degrees.
    float limitMax = 45.0f;

    /// The current hinge angle in degrees (0 when not connected).
    float Angle() const;

    /// Declares the scene-data fields.
    static void Register(Registry& r);
};

} // namespace engine
