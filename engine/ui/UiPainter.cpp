/*
 * Turns shapes given in canvas units into overlay batch calls in pixels. The constructor fixes the
 * mode: a screen canvas only needs its scale factor, while a world canvas sends its points through
 * the camera that was main at construction. Rectangles and text both rely on ToPixel for world
 * canvases and draw nothing when it fails, so a world canvas without a camera stays blank.
 */
#include "engine/ui/UiPainter.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/Canvas.h"

namespace engine
{

UiPainter::UiPainter(OverlayBatch& out, const Canvas& canvas)
    : m_out(&out), m_canvas(&canvas), m_scale(canvas.ScaleFactor()), m_screen(canvas.IsScreenSpace())
{
    if (!m_screen) m_camera = Camera::Main();
}

bool UiPainter::ToPixel(Vector2 canvasPoint, Vector2& pixel) const
{
    if (m_screen)
    {
        pixel = canvasPoint * m_scale;
        return true;
    }
    if (!m_camera) return false;
    const Vector3 p = m_camera->WorldToScreenPoint(m_canvas->CanvasToTransformSpace(canvasPoint));
    pixel = {p.x, p.y};
    // Points behind the near plane have no sensible place on screen.
    return p.z >= m_camera->NearClipPlane();
}

void UiPainter::DrawRect(const Rect& rect, const Color& color, const Texture* texture, Vector2 uvMin,
                         Vector2 uvMax)
{
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    if (m_screen)
    {
        const Vector2 pos = rect.Min() * m_scale;
        const Vector2 size = rect.Size() * m_scale;
        if (texture)
            m_out->DrawImage(pos, size, *texture, color, uvMin, uvMax);
        else
            m_out->DrawRect(pos, size, color);
        return;
    }
    OverlayBatch::Quad q;
    const Vector2 corners[4] = {
        rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
    // One corner behind the near plane drops the whole quad; nothing is clipped. Corners run min,
    // max-x, max, max-y, and the uvs below must keep that order.
    for (int i = 0; i < 4; ++i)
        if (!ToPixel(corners[i], q.corners[i])) return;
    q.uvs[0] = uvMin;
    q.uvs[1] = {uvMax.x, uvMin.y};
    q.uvs[2] = uvMax;
    q.uvs[3] = {uvMin.x, uvMax.y};
    q.color = color;
    q.texture = texture;
    m_out->DrawQuad(q);
}

void UiPainter::DrawText(std::string_view text, Vector2 position, float size, const Color& color,
                         Vector2 pivot, const Font* font)
{
    if (text.empty() || size <= 0 || color.a <= 0) return;
    Vector2 at;
    if (!ToPixel(position, at)) return;
    float pixelSize = size * m_scale;
    if (!m_screen)
    {
        // The projected height of one text size at this point scales the glyphs like a quad in the world.
        Vector2 above;
        if (!ToPixel(position + Vector2{0, size}, above)) return;
        pixelSize = Vector2::Distance(at, above);
    }
    // Text under half a pixel is skipped: size 4 at scale 0.1 gives 0.4 and draws nothing.
    if (pixelSize < 0.5f) return;
    m_out->DrawText(text, at, pixelSize, color, pivot, font);
}

} // namespace engine
