/*
 * Rasterises text once per font path, rounded size and content, then hands out the stored entry,
 * stamped with the caller's frame so that eviction can drop what has gone unused.
 */
#include "engine/render/internal/TextCache.h"

#include <cmath>

#include "engine/render/Font.h"

namespace engine::render_detail
{

const TextCache::Entry* TextCache::Get(const Font& font, std::string_view text, float pixelSize,
                                       std::int64_t frame)
{
    // 11.6 and 12.4 both round to 12 and share one entry.
    const long size = std::max(1L, std::lround(pixelSize));
    m_key.assign(font.Path()).append("|").append(std::to_string(size)).append("|").append(text);
    auto it = m_entries.find(m_key);
    if (it == m_entries.end())
    {
        Image image;
        if (!font.Rasterize(text, static_cast<float>(size), image)) return nullptr;
        Entry e;
        e.size = {static_cast<float>(image.Width()), static_cast<float>(image.Height())};
        e.texture = std::make_unique<Texture>(std::move(image));
        it = m_entries.emplace(m_key, std::move(e)).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
}

// Pointers from Get survive later inserts, since map nodes do not move, but not the erasure here.
void TextCache::Evict(std::int64_t frame, std::int64_t maxAge)
{
    std::erase_if(m_entries, [&](const auto& kv) { return frame - kv.second.lastUsed > maxAge; });
}

} // namespace engine::render_detail
