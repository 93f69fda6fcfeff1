#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;
class RigidBody;
namespace physics_detail
{
class JointState;
}

/// Base of the joints linking this object's RigidBody to `connectedBody`. The link is made at the
/// first step at which both bodies are in the world, dropped when either leaves it, and made again
/// (with the anchor found the first time) when both are back.
class Joint : public Component
{
public:
    /// Drops the link.
    ~Joint() override;

    /// The other body (none: the joint waits).
    Ref<RigidBody> connectedBody;
    /// Pivot in this object's local space.
    Vector3 anchor;
    /// Main axis in this object's local space (twist axis of a cone-twist joint, hinge axis of a hinge).
    Vector3 axis = Vector3::Right();
    /// Lets the two linked bodies collide with each other.
    bool enableCollision = false;

    /// True while the link exists in the world.
    bool IsConnected() const;
    /// Makes the link again from the current fields at the next step.
    void Reconnect();

    /// Declares the scene-data fields shared by every joint.
    static void Register(Registry& r);

    /// Internal state kept by the physics world.
    physics_detail::JointState& State() const { return *m_state; }

protected:
    /// Only the concrete joints are made.
    Joint();
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<physics_detail::JointState> m_state;
};

} // namespace engine
