/*
 * Holds the normal, pressed and disabled state of a pointer-driven control and maps it to one
 * tint. The pointer callbacks only write the pressed flag; the colour is worked out when
 * CurrentTint is called, so no graphic is touched here.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void Selectable::Register(Registry& r)
{
    r.Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::m_interactable)
        .Field("targetGraphic", &Selectable::m_targetGraphic)
        .Field("normalColor", &Selectable::m_normalColor)
        .Field("pressedColor", &Selectable::m_pressedColor)
        .Field("disabledColor", &Selectable::m_disabledColor);
}

void Selectable::SetInteractable(bool on)
{
    m_interactable = on;
    // Switching off ends a press in progress, so switching on again does not bring back the
    // pressed tint.
    if (!on) m_pressed = false;
}

Color Selectable::CurrentTint() const
{
    // Tested first, so the disabled colour wins even if a press is recorded.
    if (!m_interactable) return m_disabledColor;
    return m_pressed ? m_pressedColor : m_normalColor;
}

void Selectable::OnPointerDown(Vector2 pixel)
{
    (void)pixel;
    m_pressed = true;
}

void Selectable::OnPointerDrag(Vector2 pixel, bool inside)
{
    (void)pixel;
    m_pressed = inside;
}

void Selectable::OnPointerUp(Vector2 pixel, bool inside)
{
    (void)pixel;
    (void)inside;
    m_pressed = false;
}

void Selectable::OnEnable()
{
    if (auto* r = GetComponent<RectTransform>()) r->RefreshRoles();
}

void Selectable::OnDisable()
{
    m_pressed = false;
    if (auto* r = GetComponent<RectTransform>()) r->RefreshRoles();
}

} // namespace engine
