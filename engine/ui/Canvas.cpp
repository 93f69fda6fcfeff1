/*
 * Converts between canvas units and the space Transforms sit in. Screen canvases use one scale
 * factor, computed from the current screen size on each call rather than stored; world canvases go
 * through the object's Transform and a units-per-pixel factor. Enabling or disabling adds the
 * canvas to the UiModule or removes it, then has the RectTransform on the same object look up its
 * cached roles again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine
{

void Canvas::Register(Registry& r)
{
    r.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpace", CanvasRenderMode::ScreenSpace},
                                                  {"WorldSpace", CanvasRenderMode::WorldSpace}});
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::m_renderMode)
        .Field("sortingOrder", &Canvas::m_sortingOrder)
        .Field("referenceResolution", &Canvas::m_referenceResolution)
        .Field("worldUnitsPerPixel", &Canvas::m_worldUnitsPerPixel);
}

float Canvas::ScaleFactor() const
{
    if (!IsScreenSpace()) return 1;
    // A zero or negative reference size counts as 1, which keeps the division below defined.
    const float rx = m_referenceResolution.x > 0 ? m_referenceResolution.x : 1;
    const float ry = m_referenceResolution.y > 0 ? m_referenceResolution.y : 1;
    // The smaller ratio keeps the whole reference area on screen: 1080 x 1920 on a 1080 x 2400
    // screen gives min(1, 1.25) = 1, and RootRect is then 1080 x 2400 units.
    return std::min(static_cast<float>(Screen::Width()) / rx, static_cast<float>(Screen::Height()) / ry);
}

Rect Canvas::RootRect() const
{
    if (IsScreenSpace())
    {
        const float s = ScaleFactor();
        return {0, 0, static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
    }
    Vector2 size = m_referenceResolution;
    Vector2 pivot{0.5f, 0.5f};
    if (const auto* rt = GetComponent<RectTransform>())
    {
        size = rt->SizeDelta();
        pivot = rt->Pivot();
    }
    // Puts the pivot at the origin, where the object's Transform is: a 200 x 100 canvas with a
    // centred pivot spans from (-100, -50) to (100, 50).
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector3 Canvas::CanvasToTransformSpace(Vector2 point) const
{
    if (IsScreenSpace())
    {
        const float s = ScaleFactor();
        return {point.x * s, point.y * s, 0};
    }
    return GetTransform().TransformPoint(
        Vector3(point.x * m_worldUnitsPerPixel, point.y * m_worldUnitsPerPixel, 0));
}

Vector2 Canvas::TransformSpaceToCanvas(const Vector3& point) const
{
    if (IsScreenSpace())
    {
        const float s = ScaleFactor();
        return {point.x / s, point.y / s};
    }
    const Vector3 local = GetTransform().InverseTransformPoint(point);
    const float u = m_worldUnitsPerPixel != 0 ? m_worldUnitsPerPixel : 1;
    return {local.x / u, local.y / u};
}

void Canvas::OnEnable()
{
    UiModule::Current().AddCanvas(*this);
    if (auto* r = GetComponent<RectTransform>()) r->RefreshRoles();
}

void Canvas::OnDisable()
{
    UiModule::Current().RemoveCanvas(*this);
    if (auto* r = GetComponent<RectTransform>()) r->RefreshRoles();
}

} // namespace engine
