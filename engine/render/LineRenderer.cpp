/*
 * Holds a list of points and hands it to the FrameBuilder as a ribbon, first moving the points to
 * world space if they are stored in the object's space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/render/FrameBuilder.h"

namespace engine
{

void LineRenderer::SetPositionCount(int count)
{
    // A negative count empties the list instead of turning into a huge unsigned size.
    m_positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

Vector3 LineRenderer::GetPosition(int index) const
{
    return index >= 0 && index < PositionCount() ? m_positions[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index >= 0 && index < PositionCount()) m_positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::Collect(FrameBuilder& builder)
{
    // A single point has no length to draw.
    if (m_positions.size() < 2) return;
    if (m_useWorldSpace)
    {
        builder.AddRibbon(m_positions, m_startWidth, m_endWidth, m_startColor, m_endColor);
        return;
    }
    // Only the points are transformed; the widths are passed on as they are, so the object's scale
    // does not change them. m_scratch is reused to save allocations.
    const Matrix4x4& m = GetTransform().LocalToWorld();
    m_scratch.clear();
    for (const Vector3& p : m_positions)
        m_scratch.push_back(m.MultiplyPoint3x4(p));
    builder.AddRibbon(m_scratch, m_startWidth, m_endWidth, m_startColor, m_endColor);
}

void LineRenderer::Register(Registry& r)
{
    r.Component<LineRenderer>("LineRenderer")
        .Field("positions", &LineRenderer::m_positions)
        .Field("useWorldSpace", &LineRenderer::m_useWorldSpace)
        .Field("startWidth", &LineRenderer::m_startWidth)
        .Field("endWidth", &LineRenderer::m_endWidth)
        .Field("startColor", &LineRenderer::m_startColor)
        .Field("endColor", &LineRenderer::m_endColor);
}

} // namespace engine
