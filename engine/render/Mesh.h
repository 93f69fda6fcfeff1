#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine
{

/// A triangle mesh: positions, normals, optional per-vertex colours and 32-bit indices split into
/// sub-meshes (one material each). Front faces wind counter-clockwise seen from outside: the face
/// normal cross(b - a, c - a) points out. Shared between renderers; renderers never change it.
class Mesh
{
public:
    /// A run of indices drawn with one material.
    struct SubMesh
    {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    /// An empty mesh with a new identity.
    Mesh();
    /// Copies the data under a new identity.
    Mesh(const Mesh& other);
    /// Copies the data, keeping this mesh's identity (its revision moves).
    Mesh& operator=(const Mesh& other);

    /// Vertex positions in object space.
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vector3> positions);
    /// One unit normal per vertex.
    const std::vector<Vector3>& Normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> normals);
    /// One colour per vertex, or empty (the material colour alone then).
    const std::vector<Color>& Colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors);
    /// Three indices per triangle.
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    /// Replaces the indices with one sub-mesh covering them all.
    void SetIndices(std::vector<std::uint32_t> indices);
    /// Index runs per material; always at least one when there are indices.
    const std::vector<SubMesh>& SubMeshes() const { return m_subMeshes; }
    void SetSubMeshes(std::vector<SubMesh> subMeshes);

    /// Number of vertices and of whole triangles.
    std::size_t VertexCount() const { return m_positions.size(); }
    std::size_t TriangleCount() const { return m_indices.size() / 3; }

    /// Appends `other` moved by `transform` (normals follow its inverse transpose). Its sub-meshes
    /// land on sub-mesh `subMesh` of this mesh (made as needed); colours are filled with white
    /// where only one side has them.
    void Append(const Mesh& other, const Matrix4x4& transform, std::size_t subMesh);
    /// Appends only sub-mesh `sourceSubMesh` of `other` (its triangles and the vertices they use)
    /// moved by `transform`, onto sub-mesh `subMesh` of this mesh; false when `other` has no such
    /// sub-mesh.
    bool AppendSubMesh(const Mesh& other, std::size_t sourceSubMesh, const Matrix4x4& transform,
                       std::size_t subMesh);
    /// Appends `other` moved by `transform`, keeping its sub-meshes as new ones.
    void AppendAsSubMeshes(const Mesh& other, const Matrix4x4& transform);
    /// Smooth normals from the faces around each vertex (area weighted).
    void RecalculateNormals();
    /// Paints every vertex with `color` (creates the colour list).
    void Fill(const Color& color);

    /// Smallest and largest corner of the positions (zero for an empty mesh).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;
    /// Empty string when counts match, indices are in range and sub-meshes cover whole triangles.
    std::string Validate() const;

    /// Unique per mesh object ever made (GPU caches key on it).
    std::uint64_t Id() const { return m_id; }
    /// Grows on every change (GPU caches re-upload when it moves).
    std::uint32_t Revision() const { return m_revision; }

private:
    void AppendIndices(const Mesh& other, std::uint32_t base, std::uint32_t start, std::uint32_t count);
    void Touch() { ++m_revision; }

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colors;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    std::uint64_t m_id;
    std::uint32_t m_revision = 0;
};

} // namespace engine
