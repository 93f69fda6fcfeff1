#pragma once
#include <vector>

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

class BodyProxy;
class ContactTracker;

/// Sweeps the shapes of bodies that moved far in one tick from their previous pose to the current one,
/// so triggers they passed through are reported (Bullet's own continuous detection skips triggers).
class TriggerSweeper
{
public:
    /// Sweeps `body` if it is dynamic and fast (it moved more than half its smallest extent in the
    /// tick) and adds the triggers it crossed to `tracker`.
    static void Sweep(btCollisionWorld& world, BodyProxy& body, ContactTracker& tracker);
};

} // namespace engine::physics_detail
