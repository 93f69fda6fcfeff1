#pragma once
#include "engine/math/Vector3.h"

namespace engine
{

/// Result of a walkable mesh query.
struct NavMeshHit
{
    /// The walkable point found (the source when nothing was found).
    Vector3 position;
    /// Distance from the source to `position` (infinity when nothing was found).
    float distance = 0;
    /// True when a point was found.
    bool hit = false;
};

} // namespace engine
