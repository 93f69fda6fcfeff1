#pragma once
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

/// The scaled triangles a mesh shape reads from; must outlive the shape.
struct MeshData
{
    std::vector<btScalar> vertices;                    ///< x, y, z per vertex, object scale applied
    std::vector<int> indices;                          ///< three per triangle, all in range
    std::unique_ptr<btTriangleIndexVertexArray> array; ///< Bullet's view of the two lists
};

} // namespace engine::physics_detail
