#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine
{
class Font;
}

namespace engine::render_detail
{

/// Text drawn into textures once and reused while it keeps being shown.
class TextCache
{
public:
    /// A rasterised text and the size in pixels to show it at.
    struct Entry
    {
        std::unique_ptr<Texture> texture;
        Vector2 size;
        std::int64_t lastUsed = 0;
    };

    /// The texture of `text` in `font` at `pixelSize`; null when nothing can be drawn.
    const Entry* Get(const Font& font, std::string_view text, float pixelSize, std::int64_t frame);
    /// Frees texts unused for more than `maxAge` frames.
    void Evict(std::int64_t frame, std::int64_t maxAge);

private:
    std::unordered_map<std::string, Entry> m_entries;
    std::string m_key;
};

} // namespace engine::render_detail
