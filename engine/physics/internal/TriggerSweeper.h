#pragma once
#include <vector>

#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

class ContactTracker;

/// Sweeps the shapes of bodies that moved far in one tick from their previous pose to the current one,
/// so triggers they passed through are reported (Bullet's own continuous detection skips triggers).
class TriggerSweeper
{
public:
    /// `body` is dynamic and fast: it moved more than half its smallest extent since the last tick.
    /// A slower one overlaps everything on its way at one tick or the next. Inline, because nearly
    /// every body of a crowd is asked after every tick and nearly none is fast.
    static bool MovedFar(const BodyProxy& body)
    {
        if (!body.inWorld || body.kinematic || !body.object->getBroadphaseHandle()) return false;
        const btScalar moved =
            (body.object->getWorldTransform().getOrigin() - body.lastTick.getOrigin()).length();
        return !(moved <= k_FastFraction * 2.0f * body.innerRadius);
    }
    /// Sweeps a body that MovedFar from its last pose to this one and adds the triggers it crossed
    /// to `tracker`.
    static void Sweep(btCollisionWorld& world, BodyProxy& body, ContactTracker& tracker);

private:
    // Share of the smallest extent a body must move in one tick to be swept.
    static constexpr btScalar k_FastFraction = 0.5f;
};

} // namespace engine::physics_detail
