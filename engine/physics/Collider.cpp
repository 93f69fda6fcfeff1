/*
 * Ties a collider component to its record in the physics world. The record is created with the
 * component and lives as long as it does; enabling goes through the current runtime's world, while
 * disabling and destruction use the world noted in the record and do nothing when there is none.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine
{

Collider::Collider() : m_state(std::make_unique<physics_detail::ColliderState>(*this)) {}

Collider::~Collider()
{
    // The world has to let go of the record before m_state frees it.
    if (m_state->world) m_state->world->ForgetCollider(*m_state);
}

RigidBody* Collider::AttachedRigidBody() const
{
    return GetComponentInParent<RigidBody>();
}

bool Collider::GetWorldBounds(Vector3& min, Vector3& max) const
{
    const physics_detail::ColliderState& s = *m_state;
    if (!s.shape) return false;
    btTransform pose;
    // A lone collider has a Bullet object of its own and uses that pose. Otherwise the pose is the
    // body's, combined with the collider's offset in it. On false, min and max stay untouched.
    if (s.lone && s.lone->inWorld)
        pose = s.lone->object->getWorldTransform();
    else if (!s.lone && s.body && s.body->inWorld)
        pose = s.body->object->getWorldTransform() * s.local;
    else
        return false;
    btVector3 lo, hi;
    s.shape->getAabb(pose, lo, hi);
    min = physics_detail::FromBt(lo);
    max = physics_detail::FromBt(hi);
    return true;
}

void Collider::SetDormant(bool dormant)
{
    // With a world the change goes through it; without one only the flag is stored.
    if (m_state->world)
        m_state->world->SetDormant(*m_state, dormant);
    else
        m_state->dormant = dormant;
}

bool Collider::IsDormant() const
{
    return m_state->dormant;
}

void Collider::OnCreate()
{
    // One made switched off is switched on later in play (a ragdoll's limbs): built ahead.
    if (!Enabled()) Runtime::Current().Module<PhysicsWorld>().Impl().PrepareSwitchedOff(*m_state);
}

void Collider::OnEnable()
{
    Runtime::Current().Module<PhysicsWorld>().Impl().EnableCollider(*this);
}

void Collider::OnDisable()
{
    if (m_state->world) m_state->world->DisableCollider(*m_state);
}

void Collider::Register(Registry& r)
{
    r.Component<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction);
}

} // namespace engine
