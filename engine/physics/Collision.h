#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine
{

class Collider;
class RigidBody;
class SceneObject;

/// What OnCollisionEnter receives: the other side of a new contact and where it touches.
struct Collision
{
    /// Most contact points one report carries.
    static constexpr int k_MaxContacts = 4;

    Ref<Collider> collider;   ///< the other collider
    Ref<RigidBody> rigidBody; ///< the other collider's rigid body (none for static scenery)
    Ref<SceneObject> object;  ///< the other collider's object
    Vector3 relativeVelocity; ///< this body's velocity minus the other's, just before they touched
    int contactCount = 0;     ///< number of valid entries in `contacts`
    std::array<ContactPoint, k_MaxContacts> contacts{}; ///< contact points, normals towards this collider

    /// The i-th contact point (0 <= i < contactCount).
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

} // namespace engine
