#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine
{

/// The kinds of collision shape a collider can have.
enum class ShapeKind
{
    Box,     ///< box of `size` edge lengths
    Sphere,  ///< sphere of `radius`
    Capsule, ///< capsule of `radius` and total `height` along `direction`
    Mesh     ///< triangle mesh (static scenery only)
};

/// A collider's shape in its object's local units (the object's scale is applied on top).
struct ShapeParams
{
    ShapeKind kind = ShapeKind::Box; ///< which shape
    Vector3 center;                  ///< centre in the object's local space
    Vector3 size = Vector3::One();   ///< box edge lengths
    float radius = 0.5f;             ///< sphere and capsule radius
    float height = 2.0f;             ///< capsule height including both caps
    int direction = 1;               ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    std::uint64_t meshRevision = 0;  ///< changes whenever a mesh's triangles change

    /// Same shape (vectors compared as Vector3 does).
    bool operator==(const ShapeParams& o) const
    {
        return kind == o.kind && center == o.center && size == o.size && radius == o.radius &&
               height == o.height && direction == o.direction && meshRevision == o.meshRevision;
    }
    /// Different shape.
    bool operator!=(const ShapeParams& o) const { return !(*this == o); }
};

} // namespace engine
