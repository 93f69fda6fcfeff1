/*
 * Turns a triangle soup into the block of bytes that Detour loads as a navigation mesh. Triangles
 * are first marked walkable or not by their slope, then pass through the Recast stages in a fixed
 * order: heightfield, compact heightfield, regions, contours, polygon mesh, detail mesh. Each
 * stage reads results of earlier ones, so a failure sets the error text and ends the build at
 * once.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <cmath>
#include <memory>

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine::nav
{

namespace
{

// One deleter with an overload per Recast type, so the early returns in Build free whatever stages
// exist by then.
struct RecastFree
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastFree>;

// Recast area ids: 0 is "not walkable", so area index i is stored as i + 1 until the end.
unsigned char TriangleArea(const float* v0, const float* v1, const float* v2, int area, float minUp)
{
    const float e0[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
    const float e1[3] = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
    // The cross product of two edges; its y share of the length is the cosine of the slope, 1 for
    // a flat triangle. Degenerate triangles have almost no length and are rejected before the
    // division.
    const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                        e0[0] * e1[1] - e0[1] * e1[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Either winding counts: walkable geometry is marked on purpose, never by accident.
    if (len <= 1e-12f || std::fabs(n[1]) / len < minUp) return RC_NULL_AREA;
    return static_cast<unsigned char>(area + 1);
}

} // namespace

bool NavMeshBuilder::Build(const NavGeometry& geometry, const NavSettings& s, unsigned char*& data,
                           int& dataSize, std::string& error)
{
    // Cleared first, so a failed build leaves the caller with null and 0.
    data = nullptr;
    dataSize = 0;
    if (geometry.TriangleCount() == 0)
    {
        error = "no walkable geometry";
        return false;
    }
    const float* verts = geometry.vertices.data();
    const int nverts = geometry.VertexCount();
    const int ntris = geometry.TriangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes in cells: height and radius round up and climb rounds down, so the agent is never
    // taken for smaller or more able than it is by more than the slack. The 1e-3 absorbs float
    // noise: 10.0005 cells of height give 10, but 10.2 give 11.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch - 1e-3f));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + 1e-3f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-3f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: isolated regions under 64 cells are dropped, and those under 400
    // are merged into a neighbour where possible.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    // Detour accepts at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Two empty cells on each side keep the geometry off the border of the grid.
    const float pad = 2.0f * cfg.cs;
    cfg.bmin[0] -= pad;
    cfg.bmin[2] -= pad;
    cfg.bmax[0] += pad;
    cfg.bmax[2] += pad;
    // Spans snap up to the next cell: starting the grid just under one cell below the lowest
    // geometry puts that level's surface within 1% of a cell of the real height.
    cfg.bmin[1] -= 0.99f * cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris));
    // With a 45 degree limit this is about 0.707: a 60 degree face scores 0.5 and is not walkable.
    const float minUp = std::cos(cfg.walkableSlopeAngle / 180.0f * 3.14159265f);
    const int* tris = geometry.triangles.data();
    for (int i = 0; i < ntris; ++i)
        areas[static_cast<std::size_t>(i)] =
            TriangleArea(&verts[tris[i * 3] * 3], &verts[tris[i * 3 + 1] * 3], &verts[tris[i * 3 + 2] * 3],
                         geometry.areas[static_cast<std::size_t>(i)], minUp);

    rcContext ctx(false);
    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    {
        error = "cannot allocate the heightfield";
        return false;
    }
    // Unwalkable triangles are rasterized too, so walls and steep faces still block the space they
    // fill.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *hf, cfg.walkableClimb))
    {
        error = "rasterization failed";
        return false;
    }
    // This pass must come first: it makes low obstacles within the climb walkable, while the next
    // two only take spans away. Run later, it could bring back spans they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    {
        error = "compact heightfield failed";
        return false;
    }
    hf.reset();
    // Eroding by the radius lets the agent's centre stand anywhere on the mesh. The regions are
    // grown from the distance field, so it has to be built before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    {
        error = "region build failed";
        return false;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    {
        error = "contour build failed";
        return false;
    }
    RecastPtr<rcPolyMesh> pm(rcAllocPolyMesh());
    if (!pm || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm))
    {
        error = "polygon mesh build failed";
        return false;
    }
    RecastPtr<rcPolyMeshDetail> dm(rcAllocPolyMeshDetail());
    if (!dm || !rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm))
    {
        error = "detail mesh build failed";
        return false;
    }
    if (pm->npolys == 0)
    {
        error = "no walkable polygons (surfaces too small or too steep)";
        return false;
    }
    // The detail builder lifts its vertices by one cell; undo it so both meshes agree.
    for (int i = 0; i < dm->nverts; ++i)
        dm->verts[i * 3 + 1] -= cfg.ch;
    // Polygon flags default to 0, which the query filters reject: one flag bit per area.
    for (int i = 0; i < pm->npolys; ++i)
    {
        // Area index 3 was stored as 4; it becomes 3 again and gets flag 8.
        const int area = pm->areas[i] == RC_NULL_AREA ? 0 : pm->areas[i] - 1;
        pm->areas[i] = static_cast<unsigned char>(area);
        pm->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // These pointers only borrow from pm and dm, which must live until Detour has copied them. The
    // agent sizes here are in world units, not cells.
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // On success the caller owns the buffer, which comes from Detour's allocator and must be
    // released with dtFree, or by a dtNavMesh told to own it.
    if (!dtCreateNavMeshData(&p, &data, &dataSize))
    {
        error = "Detour rejected the polygon mesh (too many vertices?)";
        return false;
    }
    return true;
}

} // namespace engine::nav
