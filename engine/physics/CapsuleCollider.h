#pragma once
#include "engine/physics/Collider.h"

namespace engine
{

/// A capsule-shaped collider: a cylinder with half-sphere caps along one local axis.
class CapsuleCollider final : public Collider
{
public:
    /// Radius of the cylinder and caps in the object's local units.
    float radius = 0.5f;
    /// Total height, caps included (never less than twice the radius).
    float height = 2.0f;
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    /// The shape, in the object's local units.
    ShapeParams Shape() const override;
    /// Declares the scene-data fields.
    static void Register(Registry& r);
};

} // namespace engine
