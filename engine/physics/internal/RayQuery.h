#pragma once
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

/// Ray tests against the Bullet world, filtered by our layers.
class RayQuery
{
public:
    /// Closest hit within `length` on a layer in `layerMask`; triggers only when `includeTriggers`.
    static bool Closest(btCollisionWorld& world, const Ray& ray, float length, int layerMask,
                        bool includeTriggers, RaycastHit& hit);
};

} // namespace engine::physics_detail
