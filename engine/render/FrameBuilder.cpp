/*
 * Turns render items into the entries of a RenderFrame for one view. Meshes become draw records
 * carrying their winding and depth, while ribbons and billboards become coloured triangles in the
 * shared effect buffers, turned towards the camera using the axes given at construction. Vertex
 * supplies the indices that tie those triangles to the buffer.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderMath.h"

namespace engine
{
// Keeps a pointer to the frame, which must outlive the builder. The axes are used as given, so
// they should be unit length.
FrameBuilder::FrameBuilder(RenderFrame& frame, const Vector3& position, const Vector3& right,
                           const Vector3& up, const Vector3& forward, bool orthographic, bool viewMirrors)
    : m_frame(&frame), m_position(position), m_right(right), m_up(up), m_forward(forward),
      m_orthographic(orthographic), m_viewMirrors(viewMirrors)
{
}

void FrameBuilder::AddMesh(const Mesh& mesh, std::uint32_t subMesh, const Matrix4x4& model,
                           const Color& baseColor, const Color& emissionColor, bool unlit)
{
    RenderFrame::MeshDraw d;
    // Only the address is stored, so the mesh must stay alive until the frame has been used.
    d.mesh = &mesh;
    d.subMesh = subMesh;
    d.model = model;
    d.baseColor = baseColor;
    d.emissionColor = emissionColor;
    d.unlit = unlit;
    // A negative determinant flips the triangle winding, and so does a mirroring view; the two
    // together cancel out.
    d.mirrored = (render_detail::Determinant3(model) < 0) != m_viewMirrors;
    // Signed distance along the view direction to the model's origin, negative behind the camera.
    d.depth = Vector3::Dot(model.GetPosition() - m_position, m_forward);
    m_frame->meshes.push_back(d);
}

std::uint32_t FrameBuilder::Vertex(const Vector3& p, const Color& c)
{
    m_frame->effectVertices.push_back({p, c});
    return static_cast<std::uint32_t>(m_frame->effectVertices.size() - 1);
}

void FrameBuilder::AddRibbon(std::span<const Vector3> points, float startWidth, float endWidth,
                             const Color& startColor, const Color& endColor)
{
    if (points.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += Vector3::Distance(points[i - 1], points[i]);
    // Points that all coincide have no direction, and the division by total below would fail.
    if (total <= 1e-6f) return;

    // Serves as the side if the very first point has no usable one.
    Vector3 lastSide = m_right;
    float along = 0;
    std::uint32_t prevLeft = 0, prevRight = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (i > 0) along += Vector3::Distance(points[i - 1], points[i]);
        const Vector3 next = points[i + 1 < points.size() ? i + 1 : i];
        // The end points use themselves in place of the missing neighbour; inner points take the
        // direction across both neighbours, which smooths the bends.
        const Vector3 prev = points[i > 0 ? i - 1 : i];
        const Vector3 tangent = next - prev;
        // In perspective the line of sight differs from point to point; in orthographic it is the
        // same everywhere.
        const Vector3 toPoint = m_orthographic ? m_forward : points[i] - m_position;
        Vector3 side = Vector3::Cross(tangent, toPoint).Normalized();
        // Where the strip runs straight at the camera any side will do; keep the last one.
        if (side == Vector3::Zero()) side = lastSide;
        lastSide = side;
        // Goes by length, not by point number: points at 0, 1 and 4 give t = 0, 0.25 and 1, so a
        // width going from 2 to 0 is 1.5 at the middle point.
        const float t = along / total;
        const float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        const Color c = Color::Lerp(startColor, endColor, t);
        const std::uint32_t left = Vertex(points[i] - side * half, c),
                            right = Vertex(points[i] + side * half, c);
        // Two triangles join this pair of vertices to the previous pair; the first point has
        // nothing to join to.
        if (i > 0)
            m_frame->effectIndices.insert(m_frame->effectIndices.end(),
                                          {prevLeft, prevRight, right, prevLeft, right, left});
        prevLeft = left;
        prevRight = right;
    }
}

void FrameBuilder::AddBillboard(const Vector3& centre, float size, const Color& color)
{
    // Half the size each way along the camera's own axes, so the square stays parallel to the
    // screen.
    const Vector3 r = m_right * (size * 0.5f), u = m_up * (size * 0.5f);
    const std::uint32_t a = Vertex(centre - r - u, color), b = Vertex(centre + r - u, color);
    const std::uint32_t c = Vertex(centre + r + u, color), d = Vertex(centre - r + u, color);
    m_frame->effectIndices.insert(m_frame->effectIndices.end(), {a, b, c, a, c, d});
}

} // namespace engine
