#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;
namespace physics_detail
{
class BodyProxy;
}

/// How AddForce applies its vector.
enum class ForceMode
{
    Force,         ///< a force (mass × distance / s²) over the next step
    Acceleration,  ///< an acceleration over the next step, whatever the mass
    Impulse,       ///< an instant change of momentum
    VelocityChange ///< an instant change of velocity, whatever the mass
};

/// How a body is kept from passing through thin things when it moves fast.
enum class CollisionDetectionMode
{
    Discrete,  ///< tested at each step's end position
    Continuous ///< swept between steps (thin walls and triggers catch fast bodies)
};

/// Puts its object under physics control: dynamic bodies are moved by the world and write their pose
/// to the transform after each step; kinematic bodies follow their transform (and any parent it has).
/// Colliders on the object and its descendants (up to another RigidBody) form the body's shape.
/// Disabling the component or deactivating the object takes the body out of the world.
class RigidBody final : public Component
{
public:
    /// A dynamic body of mass 1 that joins the world when enabled.
    RigidBody();
    /// Leaves the world; its colliders become static or join an upper body.
    ~RigidBody() override;

    /// Mass in kilograms (dynamic bodies).
    float mass = 1.0f;
    /// Linear drag: each 0.02 s the velocity shrinks by the factor 1 / (1 + drag × 0.02).
    float drag = 0.0f;
    /// Angular drag, applied like `drag` to the spin.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls the body.
    bool useGravity = true;
    /// Moved by its transform instead of by forces; change it at run time with SetIsKinematic.
    bool isKinematic = false;
    /// Swept motion for fast bodies.
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    /// Keeps the body from rotating under physics.
    bool freezeRotation = false;
    /// Keeps the body from rotating about one world axis (walkers stay upright with X and Z).
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    /// Whether the world may put the body to sleep when it comes to rest.
    bool canSleep = true;

    /// Whether the body is kinematic.
    bool IsKinematic() const { return isKinematic; }
    /// Switches between kinematic and dynamic, keeping the body exactly where it is.
    void SetIsKinematic(bool kinematic);

    /// Linear velocity in world units per second.
    Vector3 Velocity() const;
    /// Sets the linear velocity at once (wakes the body).
    void SetVelocity(const Vector3& v);
    /// Angular velocity in radians per second about world axes.
    Vector3 AngularVelocity() const;
    /// Sets the angular velocity at once (wakes the body); frozen axes keep zero.
    void SetAngularVelocity(const Vector3& w);
    /// Applies a force, acceleration, impulse or velocity change through the centre of mass.
    void AddForce(const Vector3& v, ForceMode mode = ForceMode::Force);

    /// Moves the body to `p` at the next step (kinematic bodies sweep there, pushing what is in the way).
    void MovePosition(const Vector3& p);
    /// Turns the body to `r` at the next step.
    void MoveRotation(const Quaternion& r);
    /// World position of the body as the physics world holds it.
    Vector3 Position() const;
    /// World rotation of the body as the physics world holds it.
    Quaternion Rotation() const;

    /// True while the world has put the body to sleep (at rest).
    bool IsSleeping() const;
    /// Wakes the body up.
    void WakeUp();
    /// True while the body takes part in the world (enabled, active and added).
    bool IsInWorld() const;

    /// Declares the scene-data fields.
    static void Register(Registry& r);

    /// Internal state kept by the physics world.
    physics_detail::BodyProxy& Proxy() const { return *m_proxy; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<physics_detail::BodyProxy> m_proxy;
};

} // namespace engine
