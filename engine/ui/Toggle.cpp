/*
 * Adds an on/off state to the pressable control and shows or hides a graphic to match. A release
 * inside goes through Click and SetIsOn, so pointer and code share the same checks.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Registry.h"

namespace engine
{

void Toggle::Register(Registry& r)
{
    r.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::m_isOn)
        .Field("graphic", &Toggle::m_graphic);
}

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn) return;
    // State and graphic are updated before the handlers run, so they see the finished change.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* g)
{
    m_graphic.Reset(g);
    ShowGraphic();
}

void Toggle::Click()
{
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnPointerUp(Vector2 pixel, bool inside)
{
    Selectable::OnPointerUp(pixel, inside);
    if (inside) Click();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Brings the graphic in line with a state that scene data wrote directly into the field.
    ShowGraphic();
}

void Toggle::ShowGraphic() const
{
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

} // namespace engine
