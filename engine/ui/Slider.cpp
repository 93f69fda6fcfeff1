/*
 * Turns pointer positions and direct calls into a clamped value, then moves the fill and handle
 * anchors to match. Every route to the value goes through Set, which clamps, stores, redraws and
 * then notifies, in that order. The visuals are driven by the normalised value, so they work at
 * any rectangle size.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/data/Registry.h"

namespace engine
{

void Slider::Register(Registry& r)
{
    r.Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::m_minValue)
        .Field("maxValue", &Slider::m_maxValue)
        .Field("value", &Slider::m_value)
        .Field("fillRect", &Slider::m_fillRect)
        .Field("handleRect", &Slider::m_handleRect);
}

void Slider::SetValue(float v)
{
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

void Slider::SetMinValue(float v)
{
    m_minValue = v;
    // Re-clamps into the new range: with value 8 and a maximum lowered to 5, the value becomes 5
    // and handlers run.
    Set(m_value, true);
}

void Slider::SetMaxValue(float v)
{
    m_maxValue = v;
    Set(m_value, true);
}

float Slider::NormalizedValue() const
{
    const float range = m_maxValue - m_minValue;
    // An empty or reversed range gives 0, which also avoids dividing by zero.
    return range > 0 ? std::clamp((m_value - m_minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetNormalizedValue(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    Set(m_minValue + (m_maxValue - m_minValue) * t, true);
}

void Slider::OnPointerDown(Vector2 pixel)
{
    Selectable::OnPointerDown(pixel);
    SetFromPixel(pixel);
}

void Slider::OnPointerDrag(Vector2 pixel, bool inside)
{
    // Dragging keeps working off the slider; the tint follows the pointer.
    Selectable::OnPointerDrag(pixel, inside);
    SetFromPixel(pixel);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Scene data fills the fields without passing through the setters, so the value is clamped and
    // shown here, without telling handlers.
    Set(m_value, false);
}

void Slider::SetFromPixel(Vector2 pixel)
{
    const auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    // With a rectangle starting at x 100 and 200 wide, pixel 150 gives 0.25. Positions past either
    // end are clamped by the callee.
    SetNormalizedValue((pixel.x - r.x) / r.width);
}

void Slider::Set(float v, bool notify)
{
    // The ends may be reversed, for instance while they are set one by one, and std::clamp
    // requires low <= high.
    const float lo = std::min(m_minValue, m_maxValue);
    const float hi = std::max(m_minValue, m_maxValue);
    v = std::clamp(v, lo, hi);
    const bool changed = v != m_value;
    m_value = v;
    // Runs even for an unchanged value, because a new range end alone moves the fill and handle.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() const
{
    const float t = NormalizedValue();
    if (RectTransform* fill = m_fillRect.Get())
    {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = m_handleRect.Get())
    {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

} // namespace engine
