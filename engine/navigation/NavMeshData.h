#pragma once
// Internal: the Detour mesh and a query object on it.
#include <string>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavSettings.h"

namespace engine::nav
{

/// Owns the built walkable mesh (one tile) and a query on it.
class NavMeshData
{
public:
    NavMeshData() = default;
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// Replaces the mesh with one built from `geometry`; on failure the mesh is empty and `error` set.
    bool Build(const NavGeometry& geometry, const NavSettings& settings, std::string& error);
    /// Frees the mesh.
    void Clear();
    /// True when a mesh exists.
    bool Valid() const { return m_mesh != nullptr; }
    /// Number of walkable polygons.
    int PolygonCount() const { return m_polygonCount; }

    /// The Detour mesh (null when there is none).
    dtNavMesh* Mesh() const { return m_mesh; }

    /// Nearest point on a polygon passing `filter` within `maxDistance` (a ball, not a box) of
    /// `source`. A surface up to one cell height above the source counts as level with it.
    bool FindNearest(const Vector3& source, float maxDistance, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& point, float& distance) const;

private:
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    int m_polygonCount = 0;
    float m_heightTolerance = 0;
};

} // namespace engine::nav
