/*
 * Links a scene component to its Bullet body through the BodyProxy it owns. Velocities and forces
 * go straight to the Bullet object, which exists from construction on, while field changes,
 * MovePosition and MoveRotation leave marks in the proxy and tell the world that a body is marked.
 * Poses are read from Bullet only while the proxy is simulated, otherwise from the transform. The
 * proxy's world pointer can be null, so calls through it are guarded.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine
{

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace
{

// Bullet's activate(true) is a call out of line that changes nothing on a body awake for good or
// just woken: skip it for those, as a crowd sets every walker's velocity each frame.
void Wake(const btRigidBody& o)
{
    // An awake body whose timer is running is on its way to sleep, so it still needs the call,
    // which resets the timer.
    const int state = o.getActivationState();
    if ((state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) && o.getDeactivationTime() == 0) return;
    o.activate(true);
}

} // namespace

RigidBody::RigidBody() : m_proxy(std::make_unique<physics_detail::BodyProxy>(this, nullptr)) {}

RigidBody::~RigidBody()
{
    // The world must drop the proxy here, because m_proxy frees it right after this body has run.
    if (m_proxy->world) m_proxy->world->ForgetBody(*m_proxy);
}

void RigidBody::OnEnable()
{
    Runtime::Current().Module<PhysicsWorld>().Impl().EnableBody(*this);
}

void RigidBody::OnDisable()
{
    if (m_proxy->world) m_proxy->world->DisableBody(*m_proxy);
}

void RigidBody::FieldsChanged()
{
    // Set with or without a world, so a change made before the body joins one is kept.
    m_proxy->fieldsChanged = true;
    if (m_proxy->world) m_proxy->world->NoteBodyMarked();
}

void RigidBody::SetIsKinematic(bool kinematic)
{
    m_isKinematic = kinematic;
    FieldsChanged();
    // A body in the world switches at once; one outside it has only the mark set above.
    if (m_proxy->world && m_proxy->inWorld) m_proxy->world->SwitchKinematic(*m_proxy, kinematic);
}

Vector3 RigidBody::Velocity() const
{
    return FromBt(m_proxy->object->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vector3& v)
{
    // A sleeping body ignores a new velocity.
    Wake(*m_proxy->object);
    m_proxy->object->setLinearVelocity(ToBt(v));
}

Vector3 RigidBody::AngularVelocity() const
{
    return FromBt(m_proxy->object->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vector3& w)
{
    Wake(*m_proxy->object);
    // Frozen axes stay still (Bullet's angular factor only filters impulses).
    m_proxy->object->setAngularVelocity(ToBt(w) * m_proxy->object->getAngularFactor());
}

void RigidBody::AddForce(const Vector3& v, ForceMode mode)
{
    // Tested before Wake, so a force on a kinematic body does not wake it either.
    if (m_isKinematic) return;
    btRigidBody& o = *m_proxy->object;
    Wake(o);
    // The field's mass, so a change made this frame already counts.
    const float m = std::max(m_mass, 1e-4f);
    // The first two modes add to the force Bullet applies over the next step, the other two change
    // the velocity at once. With mass 2 and v = (6, 0, 0), Force applies 6 along X and
    // Acceleration 12, while Impulse adds 3 to the velocity and VelocityChange 6.
    switch (mode)
    {
    case ForceMode::Force:
        o.applyCentralForce(ToBt(v));
        break;
    case ForceMode::Acceleration:
        o.applyCentralForce(ToBt(v * m));
        break;
    case ForceMode::Impulse:
        // The floor of 1e-4 on m keeps this division finite for a mass of zero.
        o.setLinearVelocity(o.getLinearVelocity() + ToBt(v / m));
        break;
    case ForceMode::VelocityChange:
        o.setLinearVelocity(o.getLinearVelocity() + ToBt(v));
        break;
    }
}

void RigidBody::MovePosition(const Vector3& p)
{
    // A second call before the step replaces the first target. The turn has its own flag, so
    // either can wait alone.
    m_proxy->hasMove = true;
    m_proxy->movePosition = ToBt(p);
    if (m_proxy->world) m_proxy->world->NoteBodyMarked();
}

void RigidBody::MoveRotation(const Quaternion& r)
{
    m_proxy->hasTurn = true;
    m_proxy->moveRotation = ToBt(r);
    if (m_proxy->world) m_proxy->world->NoteBodyMarked();
}

Vector3 RigidBody::Position() const
{
    // While the body is parked or out of the world, Bullet's pose may lag behind the transform.
    if (!m_proxy->Simulated()) return GetTransform().Position();
    return FromBt(m_proxy->object->getWorldTransform().getOrigin());
}

Quaternion RigidBody::Rotation() const
{
    if (!m_proxy->Simulated()) return GetTransform().Rotation();
    return FromBt(m_proxy->object->getWorldTransform().getRotation());
}

bool RigidBody::IsSleeping() const
{
    return m_proxy->Simulated() && m_proxy->object->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp()
{
    m_proxy->object->activate(true);
}

bool RigidBody::IsInWorld() const
{
    // Also true for a parked body, which Simulated() leaves out.
    return m_proxy->inWorld;
}

void RigidBody::Register(Registry& r)
{
    r.Enum<CollisionDetectionMode>(
        "CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    r.Component<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::m_mass)
        .Field("drag", &RigidBody::m_drag)
        .Field("angularDrag", &RigidBody::m_angularDrag)
        .Field("useGravity", &RigidBody::m_useGravity)
        .Field("isKinematic", &RigidBody::m_isKinematic)
        .Field("collisionDetection", &RigidBody::m_collisionDetection)
        .Field("freezeRotation", &RigidBody::m_freezeRotation)
        .Field("freezeRotationX", &RigidBody::m_freezeRotationX)
        .Field("freezeRotationY", &RigidBody::m_freezeRotationY)
        .Field("freezeRotationZ", &RigidBody::m_freezeRotationZ)
        .Field("canSleep", &RigidBody::m_canSleep);
}

} // namespace engine
