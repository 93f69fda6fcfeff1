/*
 * Describes the walkable component to the scene registry and turns its shape into world-space
 * triangles, either from its own list or as two triangles for the top of its box.
 */
#include "engine/navigation/NavWalkable.h"

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"

namespace engine
{

void NavWalkable::Register(Registry& r)
{
    r.Component<NavWalkable>("NavWalkable")
        .Field("center", &NavWalkable::m_center)
        .Field("size", &NavWalkable::m_size)
        .Field("area", &NavWalkable::m_area)
        .Field("triangles", &NavWalkable::m_triangles);
}

void NavWalkable::AppendWorldTriangles(std::vector<Vector3>& out) const
{
    const Transform& t = GetTransform();
    if (!m_triangles.empty())
    {
        // Leftover points that form no full triangle are dropped: 7 points give 2 triangles.
        const std::size_t n = m_triangles.size() - m_triangles.size() % 3;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(t.TransformPoint(m_triangles[i]));
        return;
    }
    const Vector3 h = m_size * 0.5f;
    const float top = m_center.y + h.y;
    const Vector3 a = t.TransformPoint({m_center.x - h.x, top, m_center.z - h.z});
    const Vector3 b = t.TransformPoint({m_center.x - h.x, top, m_center.z + h.z});
    const Vector3 c = t.TransformPoint({m_center.x + h.x, top, m_center.z + h.z});
    const Vector3 d = t.TransformPoint({m_center.x + h.x, top, m_center.z - h.z});
    // With a positive size and an unmirrored transform, this order makes both normals point along
    // the box's local up, the side Recast has to see as walkable.
    out.insert(out.end(), {a, b, c, a, c, d});
}

} // namespace engine
