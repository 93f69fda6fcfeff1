/*
 * Records where an object has been and turns those points into a ribbon. OnLateUpdate ages the
 * list and appends to it, and Collect later reads it without changing it. Points are stored oldest
 * first, while the ribbon is built newest first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/render/FrameBuilder.h"

namespace engine
{

Vector3 TrailRenderer::GetPoint(int index) const
{
    return index >= 0 && index < PointCount() ? m_points[static_cast<std::size_t>(index)].position
                                              : Vector3{};
}

void TrailRenderer::OnEnable()
{
    Renderer::OnEnable();
    // A pooled object switched on somewhere else must not streak from where it was.
    m_points.clear();
}

// Times grow along the list, so everything before the first live point has expired. With m_time
// 0.5 and now 2.0, a point from 1.4 (age 0.6) goes and one from 1.6 (age 0.4) stays. If none is
// alive, the list empties.
void TrailRenderer::DropOld(float now)
{
    const auto firstAlive = std::find_if(m_points.begin(), m_points.end(),
                                         [&](const Point& p) { return now - p.time <= m_time; });
    m_points.erase(m_points.begin(), firstAlive);
}

void TrailRenderer::OnLateUpdate()
{
    // Qualified because plain Time would name this class's own Time() getter here.
    const float now = engine::Time::Now();
    // Runs before the emitting test so that a stopped trail still fades out.
    DropOld(now);
    if (!m_emitting) return;
    const Vector3 here = GetTransform().Position();
    if (m_points.empty() || Vector3::Distance(m_points.back().position, here) >= m_minVertexDistance)
        m_points.push_back({here, now});
}

void TrailRenderer::Collect(FrameBuilder& builder)
{
    m_scratch.clear();
    // Newest first, so the start values sit at the object.
    const Vector3 here = GetTransform().Position();
    // The live position closes the gap to the object while it has moved less than
    // m_minVertexDistance since the last point.
    if (m_emitting) m_scratch.push_back(here);
    // Skips a point equal to the one before it, such as one recorded this frame at the live
    // position, which would give a segment of zero length.
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
        if (m_scratch.empty() || !(it->position == m_scratch.back())) m_scratch.push_back(it->position);
    builder.AddRibbon(m_scratch, m_startWidth, m_endWidth, m_startColor, m_endColor);
}

void TrailRenderer::Register(Registry& r)
{
    r.Component<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::m_time)
        .Field("startWidth", &TrailRenderer::m_startWidth)
        .Field("endWidth", &TrailRenderer::m_endWidth)
        .Field("startColor", &TrailRenderer::m_startColor)
        .Field("endColor", &TrailRenderer::m_endColor)
        .Field("minVertexDistance", &TrailRenderer::m_minVertexDistance)
        .Field("emitting", &TrailRenderer::m_emitting);
}

} // namespace engine
