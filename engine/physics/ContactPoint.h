#pragma once
#include "engine/math/Vector3.h"

namespace engine
{

/// One point where two colliders touch, seen from the collider receiving the report.
struct ContactPoint
{
    Vector3 point;        ///< world position of the contact
    Vector3 normal;       ///< unit normal pointing from the other collider towards this one
    float separation = 0; ///< distance between the surfaces (negative when they overlap)
};

} // namespace engine
