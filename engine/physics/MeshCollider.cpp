/*
 * Holds the triangle data and gives it a revision number mixed from a change counter and the array
 * sizes, so a change can be noticed without comparing vertices.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/data/Registry.h"

namespace engine
{

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<std::uint32_t> newIndices)
{
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Marks a change even when the new arrays have the same sizes as the old ones.
    ++m_revision;
}

int MeshCollider::ValidTriangleCount() const
{
    int count = 0;
    // Adding 2 to i avoids unsigned wrap-around on an empty list. Leftover indices are ignored: 7
    // indices give two triangles at most.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
            indices[i + 2] < vertices.size())
            ++count;
    return count;
}

ShapeParams MeshCollider::Shape() const
{
    ShapeParams p;
    p.kind = ShapeKind::Mesh;
    p.center = center;
    // Data loaded into the fields directly changes the sizes even when SetMesh was not called.
    p.meshRevision =
        (m_revision << 40) ^ (static_cast<std::uint64_t>(vertices.size()) << 20) ^ indices.size();
    return p;
}

void MeshCollider::Register(Registry& r)
{
    r.Component<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices);
}

} // namespace engine
