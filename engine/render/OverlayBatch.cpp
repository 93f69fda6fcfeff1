/*
 * Records 2D quads and text in flat lists for a later draw. DrawRect and DrawImage build a quad
 * and hand it to DrawQuad; text goes to a list of its own, with its bytes in one shared string.
 * The item list keeps the drawing order across both kinds. Clear empties all four stores together,
 * as their indices and offsets refer to each other.
 */
#include "engine/render/OverlayBatch.h"

namespace engine
{

void OverlayBatch::DrawRect(const Vector2& position, const Vector2& size, const Color& color)
{
    Quad q;
    q.corners[0] = position;
    q.corners[1] = {position.x + size.x, position.y};
    q.corners[2] = position + size;
    q.corners[3] = {position.x, position.y + size.y};
    q.uvs[0] = {0, 0};
    q.uvs[1] = {1, 0};
    q.uvs[2] = {1, 1};
    q.uvs[3] = {0, 1};
    q.color = color;
    DrawQuad(q);
}

void OverlayBatch::DrawImage(const Vector2& position, const Vector2& size, const Texture& texture,
                             const Color& tint, const Vector2& uvMin, const Vector2& uvMax)
{
    Quad q;
    q.corners[0] = position;
    q.corners[1] = {position.x + size.x, position.y};
    q.corners[2] = position + size;
    q.corners[3] = {position.x, position.y + size.y};
    q.uvs[0] = uvMin;
    q.uvs[1] = {uvMax.x, uvMin.y};
    q.uvs[2] = uvMax;
    q.uvs[3] = {uvMin.x, uvMax.y};
    q.color = tint;
    // Only the address is kept, so the texture must live until the batch is drawn or cleared.
    q.texture = &texture;
    DrawQuad(q);
}

void OverlayBatch::DrawQuad(const Quad& quad)
{
    // The index is the list's size before the push: with 3 quads stored, the new one is number 3.
    m_items.push_back({false, static_cast<std::uint32_t>(m_quads.size())});
    m_quads.push_back(quad);
}

void OverlayBatch::DrawText(std::string_view text, const Vector2& position, float pixelSize,
                            const Color& color, const Vector2& pivot, const Font* font)
{
    if (text.empty()) return;
    Text t;
    // An offset rather than a pointer, as the string may move when it grows.
    t.offset = static_cast<std::uint32_t>(m_chars.size());
    t.length = static_cast<std::uint32_t>(text.size());
    t.position = position;
    t.pivot = pivot;
    t.pixelSize = pixelSize;
    t.color = color;
    t.font = font;
    m_chars.append(text);
    m_items.push_back({true, static_cast<std::uint32_t>(m_texts.size())});
    m_texts.push_back(t);
}

void OverlayBatch::Append(const OverlayBatch& other)
{
    // Taken before anything is added: with 5 quads here, quad 2 of `other` becomes quad 7. `other`
    // must be a different batch, as the loops grow the lists.
    const auto quadBase = static_cast<std::uint32_t>(m_quads.size());
    const auto textBase = static_cast<std::uint32_t>(m_texts.size());
    const auto charBase = static_cast<std::uint32_t>(m_chars.size());
    for (const Item& item : other.m_items)
        m_items.push_back({item.isText, item.index + (item.isText ? textBase : quadBase)});
    m_quads.insert(m_quads.end(), other.m_quads.begin(), other.m_quads.end());
    for (Text t : other.m_texts)
    {
        t.offset += charBase;
        m_texts.push_back(t);
    }
    m_chars += other.m_chars;
}

void OverlayBatch::Clear()
{
    m_items.clear();
    m_quads.clear();
    m_texts.clear();
    m_chars.clear();
}

} // namespace engine
