#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Canvas;
class Graphic;
class Registry;
class Selectable;

/// The rectangle of a UI object, placed in its parent's rectangle by anchors (fractions of the parent,
/// min and max), a pivot (fraction of its own size), an anchored position (pivot offset from the
/// anchor point, canvas units) and a size delta (size beyond the anchors' span, canvas units).
/// The object's Transform sits at the pivot: in screen pixels for screen canvases. Moving the
/// Transform moves the rectangle too (the next layout reads it back into the anchored position).
class RectTransform : public Component
{
public:
    /// Scene-data fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
    static void Register(Registry& r);

    /// Lower-left anchor as a fraction of the parent rectangle.
    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    /// Upper-right anchor as a fraction of the parent rectangle.
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    /// The point of the rectangle, as a fraction of its size, that the anchored position places.
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    /// Offset of the pivot from the anchor reference point, canvas units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// Size beyond the span of the anchors, canvas units (the size itself for point anchors).
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);

    /// The rectangle relative to the parent rectangle's lower-left corner, canvas units.
    Rect LocalRect() const;
    /// The rectangle in screen pixels after the latest layout (the projected bounding box for world
    /// canvases; empty when behind the camera).
    Rect ScreenRect() const { return m_screenRect; }
    /// The rectangle in its canvas's units after the latest layout.
    Rect CanvasRect() const { return m_canvasRect; }
    /// The canvas this rectangle belongs to (nearest in the parents), or null.
    Canvas* GetCanvas() const;
    /// The RectTransform of the parent object, or null.
    RectTransform* ParentRect() const;

    /// Places this rectangle inside `parent` (canvas units) and writes its Transform, or reads the
    /// Transform back first when it was moved since the last call. The layout pass calls it.
    void ApplyLayout(const Rect& parentCanvasRect, const Canvas& canvas);
    /// Records the pixel rectangle drawn for it (the layout pass calls it).
    void SetScreenRect(const Rect& r) { m_screenRect = r; }

    /// The first enabled graphic, selectable and canvas on the object (kept up to date by their
    /// enable and disable steps, so the layout pass need not search the components).
    Graphic* CachedGraphic() const { return m_graphic.Get(); }
    Selectable* CachedSelectable() const { return m_selectable.Get(); }
    Canvas* CachedCanvas() const { return m_ownCanvas.Get(); }
    /// Looks the object's graphic, selectable and canvas up again.
    void RefreshRoles();

protected:
    void OnEnable() override { RefreshRoles(); }

private:
    friend class UiModule;

    /// The rectangle inside a parent of `parentSize`, relative to the parent's lower-left corner.
    Rect RectIn(Vector2 parentSize, Vector2 anchoredPosition) const;
    /// Size of the parent rectangle in canvas units (from the values, not the layout).
    Vector2 ParentSize() const;
    /// True when the Transform was moved since the layout last wrote it.
    bool TransformMoved() const;
    /// The anchored position the Transform's current place stands for.
    Vector2 AnchoredFromTransform(const Canvas& canvas, const Rect& parent) const;
    /// The rectangle (canvas units) of the nearest ancestor with a rectangle or a canvas.
    Rect CurrentParentRect() const;
    /// Takes a Transform move into the anchored position.
    void CatchUp();
    /// Writes the Transform from the values after a setter (once laid out).
    void WriteTransform();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};

    Rect m_canvasRect;
    Rect m_screenRect;
    Ref<Graphic> m_graphic;
    Ref<Selectable> m_selectable;
    Ref<Canvas> m_ownCanvas;
    // The parent rectangle of the latest layout, and the Transform's local position as last written
    // (a different local position means someone moved the Transform since).
    Rect m_parentCanvasRect;
    Vector3 m_writtenLocal;
    bool m_laidOut = false;
};

} // namespace engine
