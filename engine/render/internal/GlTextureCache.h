#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/internal/Gl.h"

namespace engine
{
class Texture;
}

namespace engine::render_detail
{

/// GPU copies of textures, keyed by Texture::Id, re-uploaded when the revision moves; entries not
/// used for a while are freed.
class GlTextureCache
{
public:
    GlTextureCache() = default;
    ~GlTextureCache() { Release(); }
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture showing `texture` (linear filtering, clamped edges).
    GLuint Get(const Texture& texture, std::int64_t frame);
    /// Frees entries unused for more than `maxAge` frames.
    void Evict(std::int64_t frame, std::int64_t maxAge);
    void Release();

private:
    struct Entry
    {
        GLuint id = 0;
        std::uint32_t revision = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> m_entries;
};

} // namespace engine::render_detail
