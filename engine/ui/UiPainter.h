#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{

class Camera;
class Canvas;
class Font;
class OverlayBatch;
class Texture;

/// Draws graphics given in canvas units into an overlay batch in pixels: a plain scale for screen
/// canvases, a projection through the main camera for world canvases.
class UiPainter
{
public:
    /// Paints into `out` for `canvas`.
    UiPainter(OverlayBatch& out, const Canvas& canvas);

    /// A rectangle (canvas units) showing the part `uvMin`..`uvMax` of `texture` (null = plain).
    void DrawRect(const Rect& rect, const Color& color, const Texture* texture = nullptr,
                  Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    /// Text with its box's `pivot` at `position` (canvas units), `size` in canvas units.
    void DrawText(std::string_view text, Vector2 position, float size, const Color& color, Vector2 pivot,
                  const Font* font);
    /// Component-wise product of two colours (a tint applied to a colour).
    static Color Multiply(const Color& a, const Color& b)
    {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }
    /// A point in canvas units to pixels; false when it is behind the main camera (world canvases).
    bool ToPixel(Vector2 canvasPoint, Vector2& pixel) const;

private:
    OverlayBatch* m_out;
    const Canvas* m_canvas;
    float m_scale;
    bool m_screen;
    const Camera* m_camera = nullptr;
};

} // namespace engine
