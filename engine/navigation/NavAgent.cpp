/*
 * Connects an agent component to the crowd of the current runtime's NavigationWorld. Enabling
 * joins the crowd and disabling leaves it; in between, m_entry >= 0 marks a joined agent, and
 * requests and queries are passed on only then. Settings live in the component's fields, so they
 * can be changed before joining, and are pushed to the crowd when it is reachable. Without a
 * crowd, queries fall back to false, zero or a zero vector.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/RecastConvert.h"

namespace engine
{

void NavAgent::Register(Registry& r)
{
    // Only settings are registered; m_entry, m_hasDestination and m_arrived are run state and stay
    // out.
    r.Component<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::m_speed)
        .Field("angularSpeed", &NavAgent::m_angularSpeed)
        .Field("acceleration", &NavAgent::m_acceleration)
        .Field("stoppingDistance", &NavAgent::m_stoppingDistance)
        .Field("radius", &NavAgent::m_radius)
        .Field("height", &NavAgent::m_height)
        .Field("updateRotation", &NavAgent::m_updateRotation)
        .Field("isStopped", &NavAgent::m_isStopped);
}

// Returns null without a current runtime, or when create is false and no world exists yet, so
// callers must check. Only OnEnable passes true.
nav::NavCrowd* NavAgent::Crowd(bool create)
{
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime& rt = Runtime::Current();
    // Queries and leaving must not bring a world to life (e.g. while the runtime shuts down).
    NavigationWorld* world = create ? &rt.Module<NavigationWorld>() : rt.FindModule<NavigationWorld>();
    return world ? &world->Crowd() : nullptr;
}

void NavAgent::OnEnable()
{
    if (nav::NavCrowd* crowd = Crowd(true)) crowd->Join(*this);
}

void NavAgent::OnDisable()
{
    if (nav::NavCrowd* crowd = Crowd(false)) crowd->Leave(*this);
    // Reset after Leave, so that Leave still sees the old entry, and also when no crowd was found.
    // The settings and m_isStopped are kept for the next enable.
    m_entry = -1;
    m_hasDestination = false;
    m_arrived = false;
}

// False when the agent isn't in a crowd; the target isn't kept for later, so the caller must ask
// again after enabling.
bool NavAgent::SetDestination(const Vector3& target)
{
    nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    return crowd && crowd->RequestMove(*this, target);
}

// Forgets the destination, even outside a crowd, but leaves m_isStopped as it is.
void NavAgent::ResetPath()
{
    m_hasDestination = false;
    m_arrived = false;
    if (nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr) crowd->Halt(*this);
}

void NavAgent::SetIsStopped(bool stopped)
{
    if (m_isStopped == stopped) return;
    // Stored before the crowd check, so an agent outside a crowd keeps the choice.
    m_isStopped = stopped;
    nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    if (!crowd) return;
    // Stopping keeps m_hasDestination, unlike ResetPath. An agent that has already arrived isn't
    // resumed.
    if (stopped)
        crowd->Halt(*this);
    else if (!m_arrived)
        crowd->Resume(*this);
}

void NavAgent::SetSpeed(float speed)
{
    // Set first: PushParameters receives the agent, not the new value. The other setters follow
    // the same order.
    m_speed = speed;
    if (nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr) crowd->PushParameters(*this);
}

void NavAgent::SetAcceleration(float acceleration)
{
    m_acceleration = acceleration;
    if (nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr) crowd->PushParameters(*this);
}

void NavAgent::SetRadius(float radius)
{
    m_radius = radius;
    if (nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr) crowd->PushParameters(*this);
}

void NavAgent::SetHeight(float height)
{
    m_height = height;
    if (nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr) crowd->PushParameters(*this);
}

bool NavAgent::IsOnNavMesh() const
{
    const nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    return crowd && crowd->Walking(*this);
}

Vector3 NavAgent::Velocity() const
{
    const nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    const auto* ca = crowd ? crowd->Walking(*this) : nullptr;
    // Zero also when the agent is in the crowd but Walking finds nothing for it.
    return ca ? nav::FromDt(ca->vel) : Vector3{};
}

float NavAgent::RemainingDistance() const
{
    const nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    // 0 can mean no destination or no crowd, so it doesn't prove arrival by itself.
    if (!m_hasDestination) return 0;
    return crowd ? crowd->RemainingDistance(*this) : 0;
}

bool NavAgent::HasPath() const
{
    const nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    return crowd && crowd->HasPath(*this);
}

bool NavAgent::PathPending() const
{
    const nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    return crowd && crowd->PathPending(*this);
}

// Outside a crowd the transform is still moved and the result is false, so false doesn't mean the
// agent stayed put. In a crowd the result tells whether it is on the mesh after placing.
bool NavAgent::Warp(const Vector3& position)
{
    nav::NavCrowd* crowd = m_entry >= 0 ? Crowd(false) : nullptr;
    if (!crowd)
    {
        GetTransform().SetPosition(position);
        return false;
    }
    crowd->Place(*this, position);
    return IsOnNavMesh();
}

} // namespace engine
