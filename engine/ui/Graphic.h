#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine
{

class Registry;
class RectTransform;
class UiPainter;

/// Something a canvas draws in its object's RectTransform: a colour, and whether it catches the
/// pointer (raycastTarget). Derived types say what they draw.
class Graphic : public Component
{
public:
    /// Scene-data fields: color, raycastTarget.
    static void Register(Registry& r);

    /// The graphic's own colour (Selectable tints are applied while drawing, not stored here).
    Color GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    /// The colour's alpha.
    float Alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    /// True when it catches the pointer (hit tests and gesture claims).
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    /// The RectTransform on the same object, or null.
    RectTransform* GetRectTransform() const;

    /// Adds what it draws to `painter`, its colour multiplied by `tint`.
    virtual void Paint(UiPainter& painter, const Color& tint) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<RectTransform> m_rect; // looked up on first use
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

} // namespace engine
