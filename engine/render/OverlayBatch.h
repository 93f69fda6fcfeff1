#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine
{

class Font;
class Texture;

/// Screen-space drawing for the UI, in pixels with the origin at the bottom-left, y up: coloured
/// and textured quads and text, drawn over the scene in the order they were added.
class OverlayBatch
{
public:
    /// A quad with corners bottom-left, bottom-right, top-right, top-left; texture null = plain.
    struct Quad
    {
        Vector2 corners[4];               ///< pixels
        Vector2 uvs[4];                   ///< texture coordinates per corner
        Color color;                      ///< multiplies the texture
        const Texture* texture = nullptr; ///< null = plain colour
    };
    /// A run of text; `pivot` is the point of its box placed at `position` ((0, 0) bottom-left,
    /// (0.5, 0.5) centre, (1, 1) top-right).
    struct Text
    {
        std::uint32_t offset = 0;   ///< first character in the batch's text store
        std::uint32_t length = 0;   ///< bytes of UTF-8
        Vector2 position;           ///< pixels
        Vector2 pivot;              ///< point of the text box at `position`
        float pixelSize = 16;       ///< font size in pixels
        Color color;                ///< colour of the glyphs
        const Font* font = nullptr; ///< null = Font::Default()
    };
    /// One entry in drawing order: a quad or a text, by index into Quads() or Texts().
    struct Item
    {
        bool isText;         ///< a text, else a quad
        std::uint32_t index; ///< into Texts() or Quads()
    };

    /// A plain rectangle with its bottom-left corner at `position`.
    void DrawRect(const Vector2& position, const Vector2& size, const Color& color);
    /// A textured rectangle; `uvMin` / `uvMax` pick the part of the texture ((0, 0) = its bottom-left).
    void DrawImage(const Vector2& position, const Vector2& size, const Texture& texture,
                   const Color& tint = Color::White(), const Vector2& uvMin = {0, 0},
                   const Vector2& uvMax = {1, 1});
    /// Any four corners (rotated or skewed quads); texture may be null.
    void DrawQuad(const Quad& quad);
    /// Text at `pixelSize` pixels; font null = Font::Default().
    void DrawText(std::string_view text, const Vector2& position, float pixelSize, const Color& color,
                  const Vector2& pivot = {0, 0}, const Font* font = nullptr);

    /// Adds everything `other` holds, after what this batch holds.
    void Append(const OverlayBatch& other);
    /// Removes everything (the RenderWorld does it after each frame).
    void Clear();
    /// True when nothing was added.
    bool Empty() const { return m_items.empty(); }

    /// Entries in drawing order, and the quads and texts they point at.
    const std::vector<Item>& Items() const { return m_items; }
    const std::vector<Quad>& Quads() const { return m_quads; }
    const std::vector<Text>& Texts() const { return m_texts; }
    /// The characters of a text entry.
    std::string_view TextOf(const Text& t) const
    {
        return std::string_view(m_chars).substr(t.offset, t.length);
    }

private:
    std::vector<Item> m_items;
    std::vector<Quad> m_quads;
    std::vector<Text> m_texts;
    std::string m_chars;
};

} // namespace engine
