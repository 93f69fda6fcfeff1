/*
 * Connects a joint component to its record in the physics world, which holds the Bullet constraint
 * while the link exists. Enabling registers with the current runtime's world; the other calls
 * reach the world through the record and skip it when null.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine
{

Joint::Joint() : m_state(std::make_unique<physics_detail::JointState>(*this)) {}

Joint::~Joint()
{
    if (m_state->world) m_state->world->ForgetJoint(*m_state);
}

void Joint::OnEnable()
{
    Runtime::Current().Module<PhysicsWorld>().Impl().EnableJoint(*this);
}

void Joint::OnDisable()
{
    if (m_state->world) m_state->world->DisableJoint(*m_state);
}

bool Joint::IsConnected() const
{
    return m_state->constraint != nullptr;
}

void Joint::Reconnect()
{
    // Forgetting the frames first makes the next link compute them from the current fields instead
    // of reusing the old pivot.
    m_state->hasFrames = false;
    if (m_state->world) m_state->world->Unlink(*m_state);
}

void Joint::Register(Registry& r)
{
    r.Component<Joint>("Joint")
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("enableCollision", &Joint::enableCollision);
}

} // namespace engine
