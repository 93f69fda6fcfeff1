/*
 * Paints a sprite, or a plain coloured rectangle, in one of three ways: stretched, cut into nine
 * parts, or partly filled. Paint works out the colour and the target rectangle once, then picks
 * the drawing path by image type. Rectangles are in canvas units, while texture coordinates run
 * from 0 to 1.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/data/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine
{
namespace
{

// The largest rectangle of the sprite's proportions centred in `r`.
Rect FitAspect(const Rect& r, Vector2 native)
{
    // Without a positive size on both sides there is no ratio to keep, and the divisions below
    // would be invalid.
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller scale makes both sides fit: a 200 x 100 sprite in a 100 x 100 rectangle gets
    // min(0.5, 1) = 0.5 and is drawn 100 x 50, centred.
    const float scale = std::min(r.width / native.x, r.height / native.y);
    const Vector2 size = native * scale;
    const Vector2 c = r.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

} // namespace

void UiImage::Register(Registry& r)
{
    r.Enum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>("FillMethod",
                       {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    r.Component<UiImage>("UiImage")
        .Base<Graphic>()
        .Field("sprite", &UiImage::m_sprite)
        .Field("type", &UiImage::m_type)
        .Field("fillMethod", &UiImage::m_fillMethod)
        .Field("fillOrigin", &UiImage::m_fillOrigin)
        .Field("fillAmount", &UiImage::m_fillAmount)
        .Field("preserveAspect", &UiImage::m_preserveAspect)
        .AfterLoad(&UiImage::ClampFill);
}

void UiImage::ClampFill()
{
    // Loading writes the field directly, so the range that SetFillAmount keeps is enforced once
    // more after a load.
    m_fillAmount = std::clamp(m_fillAmount, 0.0f, 1.0f);
}

void UiImage::SetFillAmount(float amount)
{
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize()
{
    const Sprite* sprite = GetSprite();
    RectTransform* rt = GetRectTransform();
    if (sprite && rt) rt->SetSizeDelta(sprite->NativeSize());
}

void UiImage::Paint(UiPainter& painter, const Color& tint) const
{
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Sprite* sprite = GetSprite();
    const Texture* texture = sprite ? sprite->GetTexture() : nullptr;
    const Color color = UiPainter::Multiply(GetColor(), tint);
    Rect rect = rt->CanvasRect();
    // Sliced images are left out because their middle is meant to stretch with the rectangle.
    if (m_preserveAspect && sprite && m_type != ImageType::Sliced)
        rect = FitAspect(rect, sprite->NativeSize());
    switch (m_type)
    {
    case ImageType::Simple:
        painter.DrawRect(rect, color, texture);
        break;
    case ImageType::Sliced:
        // Without a border there is nothing to slice, so one stretched quad does the job.
        if (sprite && sprite->HasBorder())
            PaintSliced(painter, rect, *sprite, color);
        else
            painter.DrawRect(rect, color, texture);
        break;
    case ImageType::Filled:
        PaintFilled(painter, rect, texture, color);
        break;
    }
}

// Cuts the rectangle and the texture range by the same fraction, so the picture is revealed rather
// than squeezed. With amount 0.25, width 200 and filling from the right, x moves by 150, the width
// becomes 50 and u runs from 0.75 to 1.
void UiImage::PaintFilled(UiPainter& painter, Rect rect, const Texture* texture, const Color& color) const
{
    const float f = m_fillAmount;
    if (f <= 0) return;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    // Only 1 selects the right or top end; other numbers fill from the left or bottom.
    const bool fromEnd = m_fillOrigin == 1;
    if (m_fillMethod == FillMethod::Horizontal)
    {
        const float w = rect.width * f;
        if (fromEnd)
        {
            rect.x += rect.width - w;
            uvMin.x = 1 - f;
        }
        else
            uvMax.x = f;
        rect.width = w;
    }
    else
    {
        const float h = rect.height * f;
        if (fromEnd)
        {
            rect.y += rect.height - h;
            uvMin.y = 1 - f;
        }
        else
            uvMax.y = f;
        rect.height = h;
    }
    painter.DrawRect(rect, color, texture, uvMin, uvMax);
}

void UiImage::PaintSliced(UiPainter& painter, const Rect& rect, const Sprite& sprite,
                          const Color& color) const
{
    const Vector2 native = sprite.NativeSize();
    const auto& b = sprite.Border(); // left, bottom, right, top in picture pixels
    // Borders keep their size unless the rectangle is too small for both sides.
    const float sx = (b[0] + b[2]) > rect.width && (b[0] + b[2]) > 0 ? rect.width / (b[0] + b[2]) : 1;
    // Shrinks both borders in proportion so they meet instead of crossing: 30 + 30 in a height of
    // 40 gives 2/3, so each is drawn 20 high and the middle row has no height.
    const float sy = (b[1] + b[3]) > rect.height && (b[1] + b[3]) > 0 ? rect.height / (b[1] + b[3]) : 1;
    // Four cut positions per axis bound three columns and three rows.
    const float xs[4] = {rect.x, rect.x + b[0] * sx, rect.x + rect.width - b[2] * sx, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b[1] * sy, rect.y + rect.height - b[3] * sy, rect.y + rect.height};
    // Texture cuts use the unscaled border, so a shrunken border still shows its whole part of the
    // picture.
    const float us[4] = {0, b[0] / native.x, 1 - b[2] / native.x, 1};
    const float vs[4] = {0, b[1] / native.y, 1 - b[3] / native.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.DrawRect(Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, color,
                             sprite.GetTexture(), {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
}

} // namespace engine
