#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine
{

/// A triangle-mesh collider for static scenery (it never joins a rigid body). Triangles are given by
/// vertices and 32-bit indices, three per triangle, in the object's local units.
class MeshCollider final : public Collider
{
public:
    /// Vertex positions.
    std::vector<Vector3> vertices;
    /// Vertex indices, three per triangle.
    std::vector<std::uint32_t> indices;

    /// Replaces the triangles; the world rebuilds the shape at the next step.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<std::uint32_t> newIndices);
    /// Number of complete triangles whose indices are all in range.
    int ValidTriangleCount() const;

    /// The shape, in the object's local units.
    ShapeParams Shape() const override;
    /// Declares the scene-data fields.
    static void Register(Registry& r);

private:
    std::uint64_t m_revision = 0;
};

} // namespace engine
