#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine
{
class MeshRenderer;
class Registry;
class SceneObject;
} // namespace engine

namespace game
{

// Merges the static scenery under its parents at start, all at once or cell by cell over a grid.
class MeshCombiner : public engine::Component
{
public:
    std::vector<engine::Ref<engine::SceneObject>> combineParents;
    bool useGrid = false;
    engine::Vector3 gridCenter;
    engine::Vector3 gridExtents;
    std::array<int, 3> gridResolution{1, 1, 1};
    engine::Color gridPreviewColor{0, 1, 0, 0.25f};

    // Cells of the grid; 0 when any resolution is 0 or below. Counted in 64 bits: no overflow.
    std::int64_t GetGridCellCount() const;
    // The box of cell `index` (x slowest, z fastest); false (and an empty box) outside the grid.
    bool GetGridCellBounds(std::int64_t index, engine::Bounds& bounds) const;
    // The lowest-index cell `box` touches (faces count), or -1 when it touches none.
    std::int64_t FirstCellTouching(const engine::Bounds& box) const;

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;

private:
    void Combine();
    std::vector<engine::MeshRenderer*> CollectRenderers() const;
    void CombineByCell(std::vector<engine::MeshRenderer*>& validRenderers);
    int FirstCellOnAxis(int axis, float lo, float hi) const;
};

} // namespace game
