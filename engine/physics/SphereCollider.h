#pragma once
#include "engine/physics/Collider.h"

namespace engine
{

/// A sphere-shaped collider; the largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider
{
public:
    /// Radius in the object's local units.
    float radius = 0.5f;

    /// The shape, in the object's local units.
    ShapeParams Shape() const override;
    /// Declares the scene-data fields.
    static void Register(Registry& r);
};

} // namespace engine
