#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;

/// Where a canvas draws: over the whole screen, or placed in the world at its object.
enum class CanvasRenderMode
{
    ScreenSpace, ///< laid out over the screen, scaled from the reference resolution
    WorldSpace   ///< laid out around its object's position and projected by the main camera
};

/// The root of a UI tree. Screen canvases cover the window in canvas units (the reference
/// resolution scaled by ScaleFactor); world canvases lay out around their object's Transform, one
/// canvas unit being worldUnitsPerPixel world units along the object's right and up axes.
class Canvas : public Component
{
public:
    /// Scene-data fields: renderMode, sortingOrder, referenceResolution, worldUnitsPerPixel.
    static void Register(Registry& r);

    /// Screen or world space.
    CanvasRenderMode RenderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    /// Screen canvases draw by ascending sorting order (higher = on top).
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    /// Size in canvas units the layout is written for.
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 size) { m_referenceResolution = size; }
    /// World units per canvas unit (world canvases).
    float WorldUnitsPerPixel() const { return m_worldUnitsPerPixel; }
    void SetWorldUnitsPerPixel(float units) { m_worldUnitsPerPixel = units; }
    /// True for a screen-space canvas.
    bool IsScreenSpace() const { return m_renderMode == CanvasRenderMode::ScreenSpace; }

    /// Pixels per canvas unit: min(width / reference x, height / reference y) of the screen (1 for
    /// world canvases).
    float ScaleFactor() const;
    /// The canvas's own rectangle in canvas units: the scaled screen from (0, 0) for screen canvases;
    /// for world canvases the object's RectTransform size (else the reference resolution) around its pivot.
    Rect RootRect() const;
    /// A point in canvas units to where its Transform sits: screen pixels (z 0) or a world point.
    Vector3 CanvasToTransformSpace(Vector2 point) const;
    /// The inverse of CanvasToTransformSpace.
    Vector2 TransformSpaceToCanvas(const Vector3& point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpace;
    int m_sortingOrder = 0;
    Vector2 m_referenceResolution{1080, 1920};
    float m_worldUnitsPerPixel = 0.01f;
};

} // namespace engine
