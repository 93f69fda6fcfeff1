/*
 * At start the renderers under combineParents are collected once and merged through
 * MeshCombineUtility, which destroys the source renderers and filters but keeps their objects.
 * Without the grid they form one group. With it, each renderer's world bounds are mapped to a
 * single cell index and each cell's group is merged separately, so geometry from different cells
 * never shares a mesh. Cell indices run x slowest and z fastest, and GetGridCellBounds and
 * FirstCellTouching must agree on that order.
 */
#include "game/ambience/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/MeshCombineUtility.h"

namespace game
{
namespace
{
constexpr const char* k_MergedName = "Level_Combined";

float Axis(const engine::Vector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace

void MeshCombiner::OnStart()
{
    Combine();
}

std::int64_t MeshCombiner::GetGridCellCount() const
{
    // A zero count also keeps callers from dividing by a zero resolution.
    for (int r : gridResolution)
        if (r <= 0) return 0;
    return std::int64_t{gridResolution[0]} * gridResolution[1] * gridResolution[2];
}

bool MeshCombiner::GetGridCellBounds(std::int64_t index, engine::Bounds& bounds) const
{
    bounds = engine::Bounds{};
    if (index < 0 || index >= GetGridCellCount()) return false;
    const std::int64_t ry = gridResolution[1], rz = gridResolution[2];
    // Undoes the index packing: with resolution 2, 3, 4, index 17 gives 17 / 12 = 1, (17 / 4) % 3
    // = 1 and 17 % 4 = 1.
    const std::int64_t c[3] = {index / (ry * rz), (index / rz) % ry, index % rz};
    engine::Vector3 s{gridExtents.x / static_cast<float>(gridResolution[0]),
                      gridExtents.y / static_cast<float>(gridResolution[1]),
                      gridExtents.z / static_cast<float>(gridResolution[2])};
    // gridExtents is the full size of the grid, so half of it leads from the centre to the low
    // corner.
    const engine::Vector3 m = gridCenter - gridExtents * 0.5f;
    const engine::Vector3 cell{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    bounds = engine::Bounds::FromCenterSize(
        m + engine::Vector3{s.x * cell.x, s.y * cell.y, s.z * cell.z} + s * 0.5f, s);
    return true;
}

// Expects a resolution above 0 on this axis. With centre 0, extent 10 and 5 cells, size is 2 and
// min is -5; a box from -1 to 0 starts at cell 2, then steps back to cell 1, whose upper face lies
// at -1. The start is clamped while still a float, so a far-off box cannot overflow the cast to
// int.
int MeshCombiner::FirstCellOnAxis(int axis, float lo, float hi) const
{
    const int n = gridResolution[static_cast<std::size_t>(axis)];
    const float extent = Axis(gridExtents, axis);
    const float size = extent / static_cast<float>(n);
    const float min = Axis(gridCenter, axis) - extent * 0.5f;
    const auto touches = [&](int c)
    {
        // Ordering the two faces lets a negative extent work as well.
        const float a = min + size * static_cast<float>(c), b = a + size;
        return c >= 0 && c < n && std::min(a, b) <= hi && lo <= std::max(a, b);
    };
    // Start from the cell holding the low end and step back over cells that merely touch it.
    int c = size > 0
                ? static_cast<int>(std::clamp(std::floor((lo - min) / size), 0.0f, static_cast<float>(n - 1)))
                : 0;
    while (c > 0 && touches(c - 1))
        --c;
    for (; c < n; ++c)
    {
        if (touches(c)) return c;
        // With a positive size later cells lie only further up, so the search can stop once a cell
        // begins beyond hi.
        if (size > 0 && min + size * static_cast<float>(c) > hi) break;
    }
    return -1;
}

std::int64_t MeshCombiner::FirstCellTouching(const engine::Bounds& box) const
{
    if (GetGridCellCount() == 0) return -1;
    const engine::Vector3 lo = box.Min(), hi = box.Max();
    int c[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // The axes are independent, so the lowest cell on each gives the lowest packed index; a
        // miss on one axis means no cell is touched.
        c[axis] = FirstCellOnAxis(axis, Axis(lo, axis), Axis(hi, axis));
        if (c[axis] < 0) return -1;
    }
    const std::int64_t ry = gridResolution[1], rz = gridResolution[2];
    return c[0] * ry * rz + c[1] * rz + c[2];
}

std::vector<engine::MeshRenderer*> MeshCombiner::CollectRenderers() const
{
    std::vector<engine::MeshRenderer*> list, found;
    for (const auto& parent : combineParents)
    {
        if (!parent) continue;
        found.clear();
        parent->GetComponentsInChildren(found);
        for (engine::MeshRenderer* r : found)
            // A parent listed along with one of its own children would give its renderers twice.
            if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
    }
    return list;
}

void MeshCombiner::CombineByCell(std::vector<engine::MeshRenderer*>& validRenderers)
{
    // Each renderer joins the first cell it touches. Grouping by that cell, rather than walking
    // every cell, keeps a fine grid from costing one pass over the renderers per cell.
    std::map<std::int64_t, std::vector<engine::MeshRenderer*>> cells;
    // Renderers without world bounds, or outside the grid, join no group and stay unmerged. One
    // spanning several cells joins just one, so it is merged and destroyed once.
    for (auto it = validRenderers.rbegin(); it != validRenderers.rend(); ++it)
    {
        engine::Bounds b;
        if (!(*it)->GetWorldBounds(b)) continue;
        const std::int64_t cell = FirstCellTouching(b);
        if (cell >= 0) cells[cell].push_back(*it);
    }
    for (const auto& [cell, list] : cells)
        MeshCombineUtility::Combine(list, MeshCombineUtility::RendererDisposeMethod::DestroyRendererAndFilter,
                                    k_MergedName);
}

void MeshCombiner::Combine()
{
    std::vector<engine::MeshRenderer*> list = CollectRenderers();
    if (!useGrid)
    {
        if (!list.empty())
            MeshCombineUtility::Combine(
                list, MeshCombineUtility::RendererDisposeMethod::DestroyRendererAndFilter, k_MergedName);
        return;
    }
    CombineByCell(list);
}

void MeshCombiner::Register(engine::Registry& r)
{
    r.Component<MeshCombiner>("MeshCombiner")
        .Field("combineParents", &MeshCombiner::combineParents)
        .Field("useGrid", &MeshCombiner::useGrid)
        .Field("gridCenter", &MeshCombiner::gridCenter)
        .Field("gridExtents", &MeshCombiner::gridExtents)
        .Field("gridResolution", &MeshCombiner::gridResolution)
        .Field("gridPreviewColor", &MeshCombiner::gridPreviewColor);
}

} // namespace game
