/*
 * Draws multi-line text inside a rectangle, one painter call per line. The alignment becomes a
 * pivot fraction, used both to pick a point of the rectangle and to pick the matching point of the
 * text block. Canvas y grows upward, so lines step down from the top of the block.
 */
#include "engine/ui/TextLabel.h"

#include "engine/data/Registry.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine
{
namespace
{

constexpr float k_LineHeight = 1.2f; // line spacing as a multiple of the font size

const Font& BoldFont()
{
    // Built on the first bold paint and then shared by all labels.
    static Font bold("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return bold;
}

} // namespace

void TextLabel::Register(Registry& r)
{
    r.Enum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                            {"UpperCenter", TextAlignment::UpperCenter},
                                            {"UpperRight", TextAlignment::UpperRight},
                                            {"MiddleLeft", TextAlignment::MiddleLeft},
                                            {"MiddleCenter", TextAlignment::MiddleCenter},
                                            {"MiddleRight", TextAlignment::MiddleRight},
                                            {"LowerLeft", TextAlignment::LowerLeft},
                                            {"LowerCenter", TextAlignment::LowerCenter},
                                            {"LowerRight", TextAlignment::LowerRight}});
    r.Component<TextLabel>("TextLabel")
        .Base<Graphic>()
        .Field("text", &TextLabel::m_text)
        .Field("fontSize", &TextLabel::m_fontSize)
        .Field("alignment", &TextLabel::m_alignment)
        .Field("bold", &TextLabel::m_bold);
}

Vector2 TextLabel::AlignmentPivot(TextAlignment a)
{
    // Relies on the enumerators running in rows of three, upper to lower and left to right.
    // MiddleRight is 5: 5 % 3 = 2 gives x 1, and 5 / 3 = 1 gives y 0.5. Reordering the enum would
    // break this.
    const int i = static_cast<int>(a);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

void TextLabel::Paint(UiPainter& painter, const Color& tint) const
{
    const RectTransform* rt = GetRectTransform();
    if (!rt || m_text.empty()) return;
    const Rect rect = rt->CanvasRect();
    const Vector2 pivot = AlignmentPivot(m_alignment);
    const Color color = UiPainter::Multiply(GetColor(), tint);
    const Font* font = m_bold ? &BoldFont() : nullptr;

    // Each line is its own run, so every line follows the horizontal alignment.
    std::size_t lines = 1;
    // A trailing newline counts as a further, empty line and so shifts the block.
    for (char c : m_text)
        if (c == '\n') ++lines;
    const float lineHeight = m_fontSize * k_LineHeight;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    const float x = rect.x + rect.width * pivot.x;
    // Top of the block: the block's point at the pivot sits at the rectangle's point at the pivot.
    const float top = rect.y + rect.height * pivot.y + blockHeight * (1 - pivot.y);
    std::string_view rest(m_text);
    for (std::size_t i = 0; i < lines; ++i)
    {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        // For a rectangle from y 0 to 100, middle alignment and two lines at size 10, the line
        // height is 12 and the block 24 high. Its top is at 62, and the lines are centred at 56
        // and 44.
        const float lineTop = top - lineHeight * static_cast<float>(i);
        painter.DrawText(line, {x, lineTop - lineHeight * 0.5f}, m_fontSize, color, {pivot.x, 0.5f}, font);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

} // namespace engine
