#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine
{

/// Where text sits in its rectangle.
enum class TextAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Text drawn in its RectTransform; '\n' starts a new line; the size is in canvas units.
class TextLabel : public Graphic
{
public:
    /// Scene-data fields: Graphic's, text, fontSize, alignment, bold.
    static void Register(Registry& r);

    /// The text (UTF-8).
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    /// Font size in canvas units.
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    /// Placement in the rectangle.
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }
    /// Bold face (DejaVu Sans Bold).
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }

    /// The fraction of the rectangle the text box's matching point sits at ((0, 1) for UpperLeft).
    static Vector2 AlignmentPivot(TextAlignment a);

    /// Draws the text.
    void Paint(UiPainter& painter, const Color& tint) const override;

private:
    std::string m_text;
    float m_fontSize = 48;
    TextAlignment m_alignment = TextAlignment::MiddleCenter;
    bool m_bold = false;
};

} // namespace engine
