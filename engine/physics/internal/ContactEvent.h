#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

namespace engine
{
class Collider;
}

namespace engine::physics_detail
{

/// A trigger or collision event waiting for delivery, seen from collider `a`.
struct ContactEvent
{
    enum class Kind : std::uint8_t
    {
        TriggerEnter,
        TriggerExit,
        CollisionEnter
    };

    Kind kind = Kind::TriggerEnter;                                ///< what happened
    Ref<Collider> a;                                               ///< the collider with the lower id
    Ref<Collider> b;                                               ///< the other collider
    Vector3 relativeVelocity;                                      ///< a's velocity minus b's (collisions)
    int contactCount = 0;                                          ///< valid entries in `contacts`
    std::array<ContactPoint, Collision::k_MaxContacts> contacts{}; ///< normals point towards a
};

} // namespace engine::physics_detail
