#pragma once
#include "engine/navigation/NavMeshHit.h"

namespace engine
{

/// Queries on the current runtime's walkable mesh (see NavigationWorld).
class NavMesh
{
public:
    /// Area mask that accepts every area.
    static constexpr int AllAreas = -1;
    /// Mask bit of the default walkable area (area index 0).
    static constexpr int DefaultAreaMask = 1;

    /// Nearest walkable point on an area in `areaMask` no farther than `maxDistance` from `source`.
    /// Fills `hit` and returns hit.hit.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
};

} // namespace engine
