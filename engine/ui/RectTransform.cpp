/*
 * Computes a rectangle from anchors, pivot, anchored position and size delta, and keeps the
 * object's Transform at the pivot. ApplyLayout places the rectangle in its parent's, writes the
 * Transform and remembers the resulting local position; a different local position later means the
 * Transform was moved from elsewhere. Such a move is turned back into an anchored position by the
 * next layout or by a setter that changes another value. Before the first layout, setters only
 * store their values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine
{

void RectTransform::Register(Registry& r)
{
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::m_anchorMin)
        .Field("anchorMax", &RectTransform::m_anchorMax)
        .Field("pivot", &RectTransform::m_pivot)
        .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("sizeDelta", &RectTransform::m_sizeDelta);
}

void RectTransform::SetAnchorMin(Vector2 v)
{
    // Has to precede the assignment: the move is measured against the old anchors, and
    // WriteTransform then treats the current Transform position as already read.
    CatchUp();
    m_anchorMin = v;
    WriteTransform();
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    CatchUp();
    m_anchorMax = v;
    WriteTransform();
}

void RectTransform::SetPivot(Vector2 v)
{
    CatchUp();
    m_pivot = v;
    WriteTransform();
}

Vector2 RectTransform::AnchoredPosition() const
{
    // Reports a pending move without storing it, so the result can differ from m_anchoredPosition
    // until the move is read back.
    if (TransformMoved())
        if (const Canvas* canvas = GetCanvas()) return AnchoredFromTransform(*canvas, CurrentParentRect());
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    // No CatchUp here, as the new value replaces the one a pending move would have changed.
    m_anchoredPosition = v;
    WriteTransform();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    CatchUp();
    m_sizeDelta = v;
    WriteTransform();
}

Rect RectTransform::RectIn(Vector2 parentSize, Vector2 anchoredPosition) const
{
    const Vector2 lo{parentSize.x * m_anchorMin.x, parentSize.y * m_anchorMin.y};
    const Vector2 hi{parentSize.x * m_anchorMax.x, parentSize.y * m_anchorMax.y};
    const Vector2 span = hi - lo;
    // In a 400 x 300 parent, anchors (0, 0) to (1, 1) with a size delta of (-20, -20) give a size
    // of 380 x 280; with a centred pivot and no offset the rectangle starts at (10, 10).
    const Vector2 size = span + m_sizeDelta;
    // The anchored position is the pivot's offset from the point between the anchors the pivot picks.
    const Vector2 reference{lo.x + span.x * m_pivot.x, lo.y + span.y * m_pivot.y};
    const Vector2 pivotAt = reference + anchoredPosition;
    return {pivotAt.x - size.x * m_pivot.x, pivotAt.y - size.y * m_pivot.y, size.x, size.y};
}

Vector2 RectTransform::ParentSize() const
{
    if (GetComponent<Canvas>())
    {
        const Rect root = GetComponent<Canvas>()->RootRect();
        return root.Size();
    }
    if (const RectTransform* parent = ParentRect()) return parent->LocalRect().Size();
    if (const Canvas* canvas = GetCanvas()) return canvas->RootRect().Size();
    return {0, 0};
}

Rect RectTransform::LocalRect() const
{
    if (const Canvas* own = GetComponent<Canvas>())
    {
        const Rect root = own->RootRect();
        return {0, 0, root.width, root.height};
    }
    // Works before any layout: ParentSize asks the parent's LocalRect in turn, climbing until it
    // meets a canvas or a parent without a RectTransform.
    return RectIn(ParentSize(), AnchoredPosition());
}

void RectTransform::RefreshRoles()
{
    // Cleared first so that a role with no enabled component left ends up null instead of keeping
    // the old one.
    m_graphic.Reset();
    m_selectable.Reset();
    m_ownCanvas.Reset();
    for (const auto& c : GetObject().Components())
    {
        if (!c->Enabled() || c->IsDestroying()) continue;
        if (!m_graphic)
            if (auto* g = dynamic_cast<Graphic*>(c.get())) m_graphic.Reset(g);
        if (!m_selectable)
            if (auto* s = dynamic_cast<Selectable*>(c.get())) m_selectable.Reset(s);
        if (!m_ownCanvas)
            if (auto* k = dynamic_cast<Canvas*>(c.get())) m_ownCanvas.Reset(k);
    }
}

Canvas* RectTransform::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

RectTransform* RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::TransformMoved() const
{
    // Comparing local positions means that a moving parent which carries this object along does
    // not count as a move of its own.
    return m_laidOut && GetTransform().LocalPosition() != m_writtenLocal;
}

Vector2 RectTransform::AnchoredFromTransform(const Canvas& canvas, const Rect& parent) const
{
    // Where the pivot is now, minus where it would be with no anchored offset.
    const Vector2 pivotNow = canvas.TransformSpaceToCanvas(GetTransform().Position());
    const Rect zero = RectIn(parent.Size(), {0, 0});
    // For a parent at (100, 50) sized 200 x 100 and centred point anchors and pivot, this is (200,
    // 100); a Transform now at (230, 100) in canvas units therefore means an anchored position of
    // (30, 0).
    const Vector2 pivotZero{parent.x + zero.x + zero.width * m_pivot.x,
                            parent.y + zero.y + zero.height * m_pivot.y};
    return pivotNow - pivotZero;
}

Rect RectTransform::CurrentParentRect() const
{
    // The nearest ancestor with a rectangle or a canvas gives the rectangle this one lies in.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    {
        // The canvas is asked first, so on an object with both components its root rectangle
        // decides.
        if (const auto* canvas = t->GetComponent<Canvas>()) return canvas->RootRect();
        if (const auto* rt = t->GetComponent<RectTransform>()) return rt->CanvasRect();
    }
    return m_parentCanvasRect;
}

void RectTransform::CatchUp()
{
    if (!TransformMoved()) return;
    if (const Canvas* canvas = GetCanvas())
    {
        m_parentCanvasRect = CurrentParentRect();
        m_anchoredPosition = AnchoredFromTransform(*canvas, m_parentCanvasRect);
    }
    // Marks the move as read, so the next check does not see it again.
    m_writtenLocal = GetTransform().LocalPosition();
}

void RectTransform::WriteTransform()
{
    // An object carrying a canvas keeps its Transform untouched, since a world canvas is itself
    // placed by that Transform.
    if (!m_laidOut || GetComponent<Canvas>()) return;
    // The values were just set: they win over any Transform move not caught up yet.
    m_writtenLocal = GetTransform().LocalPosition();
    if (const Canvas* canvas = GetCanvas()) ApplyLayout(m_parentCanvasRect, *canvas);
}

void RectTransform::ApplyLayout(const Rect& parentCanvasRect, const Canvas& canvas)
{
    // A Transform move (a tween, a re-parenting) is read back first: its world place stays.
    const bool moved = TransformMoved();
    m_parentCanvasRect = parentCanvasRect;
    // Uses the new parent rectangle, so after a change of parent the offset is relative to the new
    // one and the pivot stays where it was moved to.
    if (moved) m_anchoredPosition = AnchoredFromTransform(canvas, parentCanvasRect);
    const Rect local = RectIn(parentCanvasRect.Size(), m_anchoredPosition);
    m_canvasRect = {parentCanvasRect.x + local.x, parentCanvasRect.y + local.y, local.width, local.height};
    const Vector2 pivotAt{m_canvasRect.x + m_canvasRect.width * m_pivot.x,
                          m_canvasRect.y + m_canvasRect.height * m_pivot.y};
    Transform& t = GetTransform();
    const Vector3 wanted = canvas.CanvasToTransformSpace(pivotAt);
    if (!m_laidOut || t.Position() != wanted) t.SetPosition(wanted);
    // Read back from the Transform instead of being derived from the wanted position, so that
    // rounding in the parent conversion is not mistaken for a move later.
    m_writtenLocal = t.LocalPosition();
    m_laidOut = true;
}

} // namespace engine
