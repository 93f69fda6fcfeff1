#pragma once
// Internal: the triangle soup the walkable mesh is built from.
#include <algorithm>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine::nav
{

/// World-space triangles with an area index each (0..15).
struct NavGeometry
{
    /// Highest area index (Detour keeps 16 flag bits, one per area).
    static constexpr int k_MaxArea = 15;

    std::vector<float> vertices; ///< x, y, z per vertex
    std::vector<int> triangles;  ///< three vertex indices per triangle
    std::vector<int> areas;      ///< area index per triangle

    /// Appends triangles given as three points each.
    void Add(const std::vector<Vector3>& points, int area)
    {
        area = std::clamp(area, 0, k_MaxArea);
        for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        {
            for (std::size_t k = 0; k < 3; ++k)
            {
                triangles.push_back(static_cast<int>(vertices.size() / 3));
                vertices.insert(vertices.end(), {points[i + k].x, points[i + k].y, points[i + k].z});
            }
            areas.push_back(area);
        }
    }
    /// Number of triangles.
    int TriangleCount() const { return static_cast<int>(areas.size()); }
    /// Number of vertices.
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
};

} // namespace engine::nav
