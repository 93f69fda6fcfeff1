/*
 * Turns level geometry into a flat list of walkable triangles and finds the point on them closest
 * to a given position. Build filters by slope and stores each triangle with its bounding box and
 * area bit. FindNearest then scans the list, using the area bit and the box to skip triangles
 * before the exact closest-point test. Until a Build has succeeded the list is empty and no query
 * finds anything.
 */
#include "engine/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::nav
{
namespace
{

// Closest point to p on triangle abc (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    // d1 to d6 project p, seen from each corner in turn, onto ab and ac; their signs tell whether
    // a corner, an edge or the face is nearest.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab: with d1 = 3 and d3 = -1 the point lies 3 / 4 of the way from a to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // p projects inside the face. The sum is the squared length of the triangle's normal, and
    // Build drops triangles whose normal is close to zero.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 Lower(const Vector3& a, const Vector3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Upper(const Vector3& a, const Vector3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace

bool NavMeshData::Build(const NavGeometry& geometry, const NavSettings& settings, std::string& error)
{
    Clear();
    // Smallest vertical share of a unit normal that still counts as walkable: a 45 degree limit
    // gives about 0.707.
    const float minUp = std::cos(settings.agentMaxSlope * Mathf::Deg2Rad);
    for (int t = 0; t < geometry.TriangleCount(); ++t)
    {
        Vector3 v[3];
        for (int k = 0; k < 3; ++k)
        {
            const auto i =
                static_cast<std::size_t>(geometry.triangles[static_cast<std::size_t>(t * 3 + k)]) * 3;
            v[k] = {geometry.vertices[i], geometry.vertices[i + 1], geometry.vertices[i + 2]};
        }
        const Vector3 n = Vector3::Cross(v[1] - v[0], v[2] - v[0]);
        const float length = n.Magnitude();
        // The length is tested first so that the division never sees zero; fabs accepts either
        // winding order.
        if (length <= 1e-12f || std::fabs(n.y) / length < minUp) continue; // degenerate or too steep
        Triangle tri{v[0],
                     v[1],
                     v[2],
                     Lower(v[0], Lower(v[1], v[2])),
                     Upper(v[0], Upper(v[1], v[2])),
                     static_cast<unsigned short>(1u << geometry.areas[static_cast<std::size_t>(t)])};
        m_triangles.push_back(tri);
    }
    m_heightTolerance = settings.cellHeight;
    if (m_triangles.empty()) error = "no triangle is flat enough to walk on";
    return Valid();
}

void NavMeshData::Clear()
{
    m_triangles.clear();
}

bool NavMeshData::FindNearest(const Vector3& source, float maxDistance, const dtQueryFilter& filter,
                              dtPolyRef& ref, Vector3& point, float& distance) const
{
    ref = 0;
    // Shrinks with each hit, so the box test below rejects more as the scan goes on.
    float best = maxDistance;
    for (std::size_t i = 0; i < m_triangles.size(); ++i)
    {
        const Triangle& t = m_triangles[i];
        if (!(t.flags & filter.includeFlags)) continue;
        // The extra tolerance below the box matches the height forgiven further down; without it,
        // triangles that would still qualify were skipped.
        if (source.x < t.low.x - best || source.x > t.high.x + best || source.z < t.low.z - best ||
            source.z > t.high.z + best || source.y < t.low.y - best - m_heightTolerance ||
            source.y > t.high.y + best)
            continue;
        const Vector3 q = ClosestOnTriangle(source, t.a, t.b, t.c);
        // A surface a little above the source counts as level with it.
        Vector3 d = q - source;
        // With a tolerance of 0.2, a surface 0.5 above counts as 0.3 away; one below the source
        // gets no allowance.
        if (d.y > 0) d.y = std::max(0.0f, d.y - m_heightTolerance);
        const float dist = d.Magnitude();
        // A hit at exactly maxDistance counts, and on a tie the later triangle wins.
        if (dist <= best)
        {
            best = dist;
            ref = static_cast<dtPolyRef>(i + 1);
            point = q;
        }
    }
    if (ref == 0) return false;
    distance = best;
    return true;
}

} // namespace engine::nav
