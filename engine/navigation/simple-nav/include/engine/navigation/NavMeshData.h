#pragma once
// Internal, simple navigation: where Recast/Detour cannot be built (see scripts/web-build.sh), the
// walkable mesh is the walkable triangles themselves.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavSettings.h"

/// Which areas a query accepts (the shared navigation code names it as Detour does).
struct dtQueryFilter
{
    unsigned short includeFlags = 0xffff; ///< one bit per area
    /// Areas accepted.
    void setIncludeFlags(unsigned short flags) { includeFlags = flags; }
    /// Nothing is excluded beyond what is not included.
    void setExcludeFlags(unsigned short) {}
};
/// Index of a walkable triangle plus one (0 = none).
using dtPolyRef = unsigned int;

namespace engine::nav
{

/// Owns the walkable triangles (slope within the limit) and answers nearest-point queries.
class NavMeshData
{
public:
    /// Replaces the mesh with the walkable triangles of `geometry`; false with `error` when none is.
    bool Build(const NavGeometry& geometry, const NavSettings& settings, std::string& error);
    /// Frees the mesh.
    void Clear();
    /// True when a mesh exists.
    bool Valid() const { return !m_triangles.empty(); }
    /// Number of walkable triangles.
    int PolygonCount() const { return static_cast<int>(m_triangles.size()); }

    /// Nearest point on a triangle passing `filter` within `maxDistance` (a ball) of `source`.
    bool FindNearest(const Vector3& source, float maxDistance, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& point, float& distance) const;

private:
    struct Triangle
    {
        Vector3 a, b, c;
        Vector3 low, high; // bounds
        unsigned short flags = 0;
    };
    std::vector<Triangle> m_triangles;
    float m_heightTolerance = 0;
};

} // namespace engine::nav
