#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine
{

/// How an image fills its rectangle.
enum class ImageType
{
    Simple, ///< the sprite stretched over the rectangle
    Sliced, ///< 9-slice: the border keeps its size, the middle stretches
    Filled  ///< a part of the sprite, from fillOrigin, fillAmount of the way
};

/// The direction a filled image grows in.
enum class FillMethod
{
    Horizontal,
    Vertical
};

/// A sprite (or a plain rectangle when it has none) drawn over its RectTransform.
class UiImage : public Graphic
{
public:
    /// Scene-data fields: Graphic's, sprite, type, fillMethod, fillOrigin, fillAmount, preserveAspect.
    static void Register(Registry& r);

    /// The picture, or null for a plain rectangle.
    Sprite* GetSprite() const { return m_sprite.Get(); }
    void SetSprite(Sprite* sprite) { m_sprite.Reset(sprite); }
    /// Simple, sliced or filled.
    ImageType GetImageType() const { return m_type; }
    void SetImageType(ImageType type) { m_type = type; }
    /// Fill direction (filled images).
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    /// 0 fills from the left / bottom, 1 from the right / top.
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    /// Part shown by a filled image, 0..1.
    float FillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    /// Keeps the sprite's width / height ratio inside the rectangle (simple and filled images).
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }
    /// Sets the RectTransform's size delta to the sprite's size in pixels.
    void SetNativeSize();

    /// Draws the image.
    void Paint(UiPainter& painter, const Color& tint) const override;

private:
    void ClampFill();
    void PaintFilled(UiPainter& painter, Rect rect, const Texture* texture, const Color& color) const;
    void PaintSliced(UiPainter& painter, const Rect& rect, const Sprite& sprite, const Color& color) const;

    Ref<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1;
    bool m_preserveAspect = false;
};

} // namespace engine
