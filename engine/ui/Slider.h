#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine
{

/// A value between minValue and maxValue, set by dragging along its rectangle. The fill rectangle's
/// anchorMax.x and the handle's anchors follow the normalised value.
class Slider : public Selectable
{
public:
    /// Scene-data fields: Selectable's, minValue, maxValue, value, fillRect, handleRect.
    static void Register(Registry& r);

    /// Handlers run when the value changes, with the new value.
    CallbackList<float> onValueChanged;

    /// The value, within [MinValue, MaxValue].
    float Value() const { return m_value; }
    /// Sets the clamped value; handlers run only when it changes.
    void SetValue(float v);
    /// Sets the clamped value without running handlers.
    void SetValueWithoutNotify(float v);
    /// Range ends.
    float MinValue() const { return m_minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float v);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    /// The rectangle stretched to the value (may be null).
    RectTransform* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* r) { m_fillRect.Reset(r); }
    /// The rectangle placed at the value (may be null).
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* r) { m_handleRect.Reset(r); }

    /// Pressing and dragging set the value from the pointer's x over its rectangle.
    void OnPointerDown(Vector2 pixel) override;
    void OnPointerDrag(Vector2 pixel, bool inside) override;

protected:
    void OnEnable() override;

private:
    void SetFromPixel(Vector2 pixel);
    void Set(float v, bool notify);
    void UpdateVisuals() const;

    float m_minValue = 0;
    float m_maxValue = 1;
    float m_value = 0;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
};

} // namespace engine
