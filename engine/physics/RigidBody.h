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

    // Field changes take effect at the next step.
    /// Mass in kilograms (dynamic bodies), 1 by default.
    float Mass() const { return m_mass; }
    void SetMass(float mass) { Change(m_mass, mass); }
    /// Linear drag: each 0.02 s the velocity shrinks by the factor 1 / (1 + drag × 0.02).
    float Drag() const { return m_drag; }
    void SetDrag(float drag) { Change(m_drag, drag); }
    /// Angular drag, applied like the linear drag to the spin (0.05 by default).
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag) { Change(m_angularDrag, drag); }
    /// Whether the world's gravity pulls the body (true by default).
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use) { Change(m_useGravity, use); }
    /// Moved by its transform instead of by forces.
    bool IsKinematic() const { return m_isKinematic; }
    /// Switches between kinematic and dynamic, keeping the body exactly where it is.
    void SetIsKinematic(bool kinematic);
    /// Swept motion for fast bodies.
    CollisionDetectionMode CollisionDetection() const { return m_collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode) { Change(m_collisionDetection, mode); }
    /// Keeps the body from rotating under physics.
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze) { Change(m_freezeRotation, freeze); }
    /// Keeps the body from rotating about one world axis (walkers stay upright with X and Z).
    bool FreezeRotationX() const { return m_freezeRotationX; }
    void SetFreezeRotationX(bool freeze) { Change(m_freezeRotationX, freeze); }
    bool FreezeRotationY() const { return m_freezeRotationY; }
    void SetFreezeRotationY(bool freeze) { Change(m_freezeRotationY, freeze); }
    bool FreezeRotationZ() const { return m_freezeRotationZ; }
    void SetFreezeRotationZ(bool freeze) { Change(m_freezeRotationZ, freeze); }
    /// Whether the world may put the body to sleep when it comes to rest (true by default).
    bool CanSleep() const { return m_canSleep; }
    void SetCanSleep(bool canSleep) { Change(m_canSleep, canSleep); }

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
    // Tells the world to look at the fields again at the next step.
    void FieldsChanged();
    template <class T> void Change(T& field, T value)
    {
        field = value;
        FieldsChanged();
    }

    std::unique_ptr<physics_detail::BodyProxy> m_proxy;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    CollisionDetectionMode m_collisionDetection = CollisionDetectionMode::Discrete;
    bool m_freezeRotation = false;
    bool m_freezeRotationX = false;
    bool m_freezeRotationY = false;
    bool m_freezeRotationZ = false;
    bool m_canSleep = true;
};

} // namespace engine
