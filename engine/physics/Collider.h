#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeParams.h"

namespace engine
{

class Registry;
class RigidBody;
namespace physics_detail
{
class ColliderState;
}

/// Base of the components that give an object a collision shape. A collider on an object with a
/// RigidBody, or on one of its descendants, moves with that body; any other collider is static
/// scenery (following its transform when code moves it). Field changes take effect at the next step.
class Collider : public Component
{
public:
    /// A collider that joins the world when enabled.
    Collider();
    /// Leaves the world (a disabled collider already has).
    ~Collider() override;

    /// Reports overlaps (OnTriggerEnter / OnTriggerExit) instead of colliding.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vector3 center;
    /// Sliding friction, combined with the other side's by multiplying (0 with anything is 0); taken
    /// when the collider joins the world.
    float friction = 0.5f;

    /// The rigid body this collider belongs to (on its object or the nearest parent), or nullptr.
    RigidBody* AttachedRigidBody() const;
    /// World-space axis-aligned box around the shape as the physics world holds it; false when the
    /// collider is not in the world.
    bool GetWorldBounds(Vector3& min, Vector3& max) const;
    /// The shape, in the object's local units.
    virtual ShapeParams Shape() const = 0;
    /// A dormant trigger pairs only with triggers that are awake, so a crowd of idle ones costs
    /// nothing. Overlaps it drops on falling dormant end without an exit, and those it finds on
    /// waking start without an enter: they were there all along.
    void SetDormant(bool dormant);
    /// See SetDormant (false by default).
    bool IsDormant() const;

    /// Declares the scene-data fields shared by every collider.
    static void Register(Registry& r);

    /// Internal state kept by the physics world.
    physics_detail::ColliderState& State() const { return *m_state; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<physics_detail::ColliderState> m_state;
};

} // namespace engine
