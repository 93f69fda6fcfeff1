#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/internal/Gl.h"

namespace engine
{
class Mesh;
}

namespace engine::render_detail
{

/// GPU copies of meshes, keyed by Mesh::Id and re-uploaded when the revision moves. Entries not
/// drawn for a while are freed (the mesh may be gone).
class GlMeshCache
{
public:
    /// Floats per vertex: position 3, normal 3, colour 4.
    static constexpr int k_VertexFloats = 10;

    struct Entry
    {
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::uint32_t revision = 0;
        std::int64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache() { Release(); }
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The uploaded mesh; its VAO also enables the per-instance attributes 3..8 (divisor 1),
    /// whose pointers the caller sets for each batch.
    const Entry& Get(const Mesh& mesh, std::int64_t frame);
    /// Frees entries unused for more than `maxAge` frames.
    void Evict(std::int64_t frame, std::int64_t maxAge);
    void Release();
    std::size_t Size() const { return m_entries.size(); }

private:
    std::unordered_map<std::uint64_t, Entry> m_entries;
};

} // namespace engine::render_detail
