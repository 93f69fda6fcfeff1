#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeParams.h"

namespace engine
{
class Collider;
}

namespace engine::physics_detail
{

class ColliderState;

/// Makes the Bullet shape of a collider, with its object's scale applied.
class ShapeBuilder
{
public:
    /// Replaces `state`'s shape (and mesh data) with one for `params` at `scale`; leaves no shape
    /// when there is nothing to collide with (a mesh without valid triangles).
    static void Build(const Collider& collider, const ShapeParams& params, const Vector3& scale,
                      ColliderState& state);
};

} // namespace engine::physics_detail
