#pragma once
#include "engine/physics/Collider.h"

namespace engine
{

/// A box-shaped collider.
class BoxCollider final : public Collider
{
public:
    /// Edge lengths of the box in the object's local units.
    Vector3 size = Vector3::One();

    /// The shape, in the object's local units.
    ShapeParams Shape() const override;
    /// Declares the scene-data fields.
    static void Register(Registry& r);
};

} // namespace engine
