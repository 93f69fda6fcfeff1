#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine
{

class Registry;

/// A UI control the pointer can work (buttons, toggles, sliders). Its state tints its target graphic
/// while drawing (normal, pressed or disabled colour multiplied into the graphic's own colour).
class Selectable : public Component
{
public:
    /// Scene-data fields: interactable, targetGraphic, normalColor, pressedColor, disabledColor.
    static void Register(Registry& r);

    /// False = ignores the pointer and draws with the disabled tint.
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool on);
    /// The graphic the state tint applies to (may be null).
    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_targetGraphic.Reset(g); }
    /// Tints per state.
    Color NormalColor() const { return m_normalColor; }
    void SetNormalColor(const Color& c) { m_normalColor = c; }
    Color PressedColor() const { return m_pressedColor; }
    void SetPressedColor(const Color& c) { m_pressedColor = c; }
    Color DisabledColor() const { return m_disabledColor; }
    void SetDisabledColor(const Color& c) { m_disabledColor = c; }
    /// True while a press that started on it is held over it.
    bool IsPressed() const { return m_pressed; }
    /// The tint for the current state.
    Color CurrentTint() const;

    /// The pointer went down on it (pixels).
    virtual void OnPointerDown(Vector2 pixel);
    /// The pointer moved while a press that started on it is held; `inside` = over its rectangle.
    virtual void OnPointerDrag(Vector2 pixel, bool inside);
    /// The press that started on it ended; `inside` = released over its rectangle.
    virtual void OnPointerUp(Vector2 pixel, bool inside);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_pressed = false;
};

} // namespace engine
