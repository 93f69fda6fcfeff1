/*
 * Keeps one GL texture per Texture id and uploads the picture again when its revision differs. Get
 * stamps entries with the frame number, which Evict compares with the allowed age. Both need the
 * owning GL context to be current.
 */
#include "engine/render/internal/GlTextureCache.h"

#include "engine/render/Texture.h"

namespace engine::render_detail
{
namespace
{

void Upload(const Texture& texture, GLuint id)
{
    const Image& img = texture.GetImage();
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed, and this setting is context state that other code may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.Pixels().data());
}

} // namespace

GLuint GlTextureCache::Get(const Texture& texture, std::int64_t frame)
{
    auto [it, added] = m_entries.try_emplace(texture.Id());
    Entry& e = it->second;
    e.lastUsed = frame;
    // A new entry and a new Texture both have revision 0, so comparing revisions alone would miss
    // the first upload.
    if (added)
    {
        glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        // The default minifying filter expects mipmaps; none are uploaded, so the texture would be
        // incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        Upload(texture, e.id);
        e.revision = texture.Revision();
    }
    else if (e.revision != texture.Revision())
    {
        Upload(texture, e.id);
        e.revision = texture.Revision();
    }
    // The texture is left bound just after an upload, so callers bind the returned id themselves.
    return e.id;
}

void GlTextureCache::Evict(std::int64_t frame, std::int64_t maxAge)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (frame - it->second.lastUsed <= maxAge)
        {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_entries.erase(it);
    }
}

void GlTextureCache::Release()
{
    Evict(0, -1);
    m_entries.clear();
}

} // namespace engine::render_detail
