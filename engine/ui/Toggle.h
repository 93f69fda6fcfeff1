#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine
{

/// An on/off control: a click flips it; its graphic shows while on.
class Toggle : public Selectable
{
public:
    /// Scene-data fields: Selectable's, isOn, graphic.
    static void Register(Registry& r);

    /// Handlers run when the state changes, with the new state.
    CallbackList<bool> onValueChanged;

    /// The state.
    bool IsOn() const { return m_isOn; }
    /// Sets the state; handlers run only when it changes.
    void SetIsOn(bool on);
    /// Sets the state without running handlers.
    void SetIsOnWithoutNotify(bool on);
    /// The graphic shown while on (may be null).
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* g);

    /// Flips it as a click would (nothing happens while it is not interactable or not active).
    void Click();

    /// Releasing over it flips it.
    void OnPointerUp(Vector2 pixel, bool inside) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic() const;

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
};

} // namespace engine
