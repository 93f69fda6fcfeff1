/*
 * Keeps one vertex array and two buffers per mesh id and refreshes the buffers when the mesh's
 * revision differs. Get creates or updates an entry and stamps it with the frame number, and Evict
 * uses that stamp to find stale entries. The calls need the owning GL context to be current.
 */
#include "engine/render/internal/GlMeshCache.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace engine::render_detail
{
namespace
{

// Interleaves the mesh into 10 floats per vertex. Vertices beyond the end of the normal or colour
// list get an up normal or white, so a mesh may leave either out.
void Upload(const Mesh& mesh, GlMeshCache::Entry& e)
{
    std::vector<float> data;
    data.reserve(mesh.VertexCount() * GlMeshCache::k_VertexFloats);
    const auto& colors = mesh.Colors();
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i)
    {
        const Vector3& p = mesh.Positions()[i];
        const Vector3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : Vector3::Up();
        const Color c = i < colors.size() ? colors[i] : Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    // The vertex array must be bound before the index buffer, because the GL_ELEMENT_ARRAY_BUFFER
    // binding is stored in it.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    e.revision = mesh.Revision();
}

} // namespace

// The reference stays valid while other meshes are added, but not once its entry is evicted. The
// vertex array is left bound just when something was uploaded, so callers bind it themselves.
const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh, std::int64_t frame)
{
    auto [it, added] = m_entries.try_emplace(mesh.Id());
    Entry& e = it->second;
    e.lastUsed = frame;
    if (added)
    {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        // 10 floats make 40 bytes per vertex, with the normal at byte 12 and the colour at byte
        // 24. This must match the order written by Upload.
        const GLsizei stride = k_VertexFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // The model matrix takes locations 3 to 6, one per column, followed by base colour at 7
        // and emission at 8.
        for (GLuint a = 3; a <= 8; ++a)
        {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        Upload(mesh, e);
    }
    else if (e.revision != mesh.Revision())
        Upload(mesh, e);
    return e;
}

void GlMeshCache::Evict(std::int64_t frame, std::int64_t maxAge)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        // With maxAge 60 at frame 100, an entry last used at frame 40 stays and one from frame 39
        // is freed.
        if (frame - it->second.lastUsed <= maxAge)
        {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = m_entries.erase(it);
    }
}

void GlMeshCache::Release()
{
    Evict(0, -1);
    m_entries.clear();
}

} // namespace engine::render_detail
