/*
 * Holds one Detour tile with a query on it and answers nearest-point requests within a ball. Build
 * gets raw tile data from NavMeshBuilder, wraps it in a mesh and creates the query on that mesh;
 * the members are set once both exist, so a failed build leaves the object empty. FindNearest lets
 * Detour gather polygons in a box, and NearestInBall reduces them to the closest point. Build and
 * Clear free the previous mesh, so pointers taken from Mesh() before them must not be used
 * afterwards.
 */
#include "engine/navigation/NavMeshData.h"

#include <cmath>
#include <limits>

#include <recastnavigation/DetourCommon.h>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/RecastConvert.h"

namespace engine::nav
{

namespace
{

constexpr int k_QueryNodes = 2048;

// Keeps the nearest point of every polygon the search box touches (no result buffer to overflow).
class NearestInBall final : public dtPolyQuery
{
public:
    NearestInBall(const dtNavMeshQuery& query, const float* source, float heightTolerance)
        : m_query(query), m_source(source), m_tolerance(heightTolerance)
    {
    }
    // Detour may hand over the polygons in several batches, so the best result carries over
    // between calls; at equal distance the earlier polygon stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float p[3];
            if (dtStatusFailed(m_query.closestPointOnPoly(refs[i], m_source, p, nullptr))) continue;
            const float dx = p[0] - m_source[0];
            const float dz = p[2] - m_source[2];
            float dy = p[1] - m_source[1];
            // With a tolerance of 0.1, a surface 0.25 above the source counts as 0.15 away in
            // height and one 0.05 above as 0; surfaces below get no allowance.
            if (dy > 0) dy = std::max(0.0f, dy - m_tolerance); // the surface sits up to a cell high
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 < bestDistanceSq)
            {
                bestDistanceSq = d2;
                bestRef = refs[i];
                dtVcopy(bestPoint, p);
            }
        }
    }

    dtPolyRef bestRef = 0;
    float bestPoint[3] = {};
    float bestDistanceSq = std::numeric_limits<float>::infinity();

private:
    const dtNavMeshQuery& m_query;
    const float* m_source;
    float m_tolerance;
};

} // namespace

NavMeshData::~NavMeshData()
{
    Clear();
}

void NavMeshData::Clear()
{
    // The query points into the mesh, so it is freed first.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
    m_query = nullptr;
    m_mesh = nullptr;
    m_polygonCount = 0;
}

bool NavMeshData::Build(const NavGeometry& geometry, const NavSettings& settings, std::string& error)
{
    Clear();
    unsigned char* data = nullptr;
    int size = 0;
    if (!NavMeshBuilder::Build(geometry, settings, data, size, error)) return false;

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)))
    {
        dtFree(data); // init takes ownership only on success
        dtFreeNavMesh(mesh);
        error = "cannot initialise the walkable mesh";
        return false;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, k_QueryNodes)))
    {
        // The mesh owns the tile data by now, so freeing the mesh releases both.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "cannot initialise the mesh query";
        return false;
    }
    m_mesh = mesh;
    m_query = query;
    m_heightTolerance = settings.cellHeight;
    const dtNavMesh& constMesh = *mesh;
    const dtMeshTile* tile = constMesh.getTile(0);
    m_polygonCount = tile && tile->header ? tile->header->polyCount : 0;
    return true;
}

bool NavMeshData::FindNearest(const Vector3& source, float maxDistance, const dtQueryFilter& filter,
                              dtPolyRef& ref, Vector3& point, float& distance) const
{
    ref = 0;
    if (!m_query || !(maxDistance >= 0)) return false;
    float c[3];
    ToDt(source, c);
    // The extra height lets the box reach a surface 1.05 above the source when maxDistance is 1
    // and the tolerance 0.1.
    const float ext[3] = {maxDistance, maxDistance + m_heightTolerance, maxDistance};
    NearestInBall nearest(*m_query, c, m_heightTolerance);
    m_query->queryPolygons(c, ext, &filter, &nearest);
    // Detour searches a box: anything beyond the ball is rejected here.
    if (nearest.bestRef == 0 || nearest.bestDistanceSq > maxDistance * maxDistance) return false;
    ref = nearest.bestRef;
    point = FromDt(nearest.bestPoint);
    // This is the true distance without the tolerance, so it can exceed maxDistance by up to one
    // cell height.
    distance = Vector3::Distance(source, point);
    return true;
}

} // namespace engine::nav
