/*
 * Turns a pointer release over the control into a click, after the base class has handled the
 * release; inactive or non-interactable buttons ignore it.
 */
#include "engine/ui/Button.h"

#include "engine/data/Registry.h"

namespace engine
{

void Button::Register(Registry& r)
{
    r.Component<Button>("Button").Base<Selectable>().Field("onClickCalls", &Button::m_onClickCalls);
}

void Button::Click()
{
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    m_onClickCalls.Invoke();
}

void Button::OnPointerUp(Vector2 pixel, bool inside)
{
    Selectable::OnPointerUp(pixel, inside);
    if (inside) Click();
}

} // namespace engine
