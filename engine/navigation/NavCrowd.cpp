#include "engine/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/RecastConvert.h"

namespace engine::nav
{

namespace
{

// Longer crowd steps overshoot corners and let agents pass through each other.
constexpr float k_MaxCrowdStep = 0.05f;
// Three frames of 1/60 s add up to a hair over k_MaxCrowdStep in floats: still one step.
constexpr float k_StepSlack = 1e-4f;
// Closer than this to the end of its path an agent counts as arrived even with no stopping distance.
constexpr float k_ArriveDistance = 0.05f;
// See Attach: neighbour grid cells of about the collision query range.
constexpr float k_GridRadiusScale = 3.0f;
// Braking uses this share of the acceleration, leaving room for the crowd's lag of a step.
constexpr float k_BrakingShare = 0.8f;
// Within this many radii of the end the agent walks straight at it.
constexpr float k_FreeApproach = 2.0f;
// A walker looks for a shortcut past its next corner (a ray along the mesh) every this many
// crowd steps, the walkers taking turns: the path is straightened as well, at a quarter of the rays.
constexpr std::uint32_t k_ShortcutEvery = 4;
// Below this speed the agent keeps its heading.
constexpr float k_TurnMinSpeedSq = 1e-4f;
// An agent with nowhere to go is parked once it stands still and nobody overlaps it: a push of
// under a millimetre a frame is what is left of an overlap the crowd has pulled apart.
constexpr float k_StillSpeedSq = 1e-8f;
constexpr float k_StillPushSq = 1e-6f;
constexpr std::uint8_t k_UpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

float PathLength(const dtCrowdAgent& ca)
{
    float d = 0;
    const float* prev = ca.npos;
    for (int i = 0; i < ca.ncorners; ++i)
    {
        d += dtVdist(prev, &ca.cornerVerts[i * 3]);
        prev = &ca.cornerVerts[i * 3];
    }
    if (ca.ncorners == 0 || !(ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(prev, ca.corridor.getTarget());
    return d;
}

bool IsPending(unsigned char targetState)
{
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

} // namespace

NavCrowd::NavCrowd()
{
    m_anyArea.setIncludeFlags(0xffff);
    m_anyArea.setExcludeFlags(0);
}

NavCrowd::~NavCrowd()
{
    // Agents outliving the world must not point into freed entries.
    for (Entry& e : m_entries)
        if (NavAgent* a = e.agent.Get()) a->m_entry = -1;
    Detach();
}

void NavCrowd::Detach()
{
    for (Entry& e : m_entries)
    {
        e.slot = -1;
        e.parked = false;
        e.hasAhead = false;
    }
    m_walkers = 0;
    m_stride = 1;
    m_aheadFrames = 0;
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_mesh = nullptr;
}

void NavCrowd::Attach(const NavMeshData& mesh, const NavSettings& settings)
{
    Detach();
    m_settings = settings;
    m_warnedFull = false;
    if (!mesh.Valid()) return;
    m_crowd = dtAllocCrowd();
    // The crowd sizes its neighbour grid cells at three times this radius; cells about as wide as
    // the neighbour query keep each lookup to a few cells (measured: a third less time at 1,000).
    const float gridRadius = settings.agentRadius * k_GridRadiusScale;
    if (!m_crowd || !m_crowd->init(std::max(1, settings.maxAgents), gridRadius, mesh.Mesh()))
    {
        Log::Error("navigation: cannot create the crowd");
        dtFreeCrowd(m_crowd);
        m_crowd = nullptr;
        return;
    }
    m_mesh = &mesh;
    // Four avoidance qualities, cheapest first (adaptive sampling divisions, rings, depth).
    const unsigned char shapes[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i)
    {
        dtObstacleAvoidanceParams p = *m_crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = shapes[i][0];
        p.adaptiveRings = shapes[i][1];
        p.adaptiveDepth = shapes[i][2];
        m_crowd->setObstacleAvoidanceParams(i, &p);
    }
    for (Entry& e : m_entries)
        if (NavAgent* a = e.agent.Get()) Place(*a, a->GetTransform().Position());
}

dtCrowdAgentParams NavCrowd::ParametersOf(const NavAgent& agent) const
{
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, agent.m_radius);
    p.height = std::max(0.01f, agent.m_height);
    p.maxAcceleration = std::max(0.0f, agent.m_acceleration);
    p.maxSpeed = std::max(0.0f, agent.m_speed);
    // Short enough that a dense crowd stays under the crowd's 32-candidate neighbour query.
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = k_UpdateFlags;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(m_settings.avoidanceQuality, 0, 3));
    p.queryFilterType = 0;
    return p;
}

void NavCrowd::Join(NavAgent& agent)
{
    if (agent.m_entry >= 0) return;
    agent.m_entry = static_cast<int>(m_entries.size());
    Entry e;
    e.agent.Reset(&agent);
    m_entries.push_back(e);
    Place(agent, agent.GetTransform().Position());
}

void NavCrowd::Leave(NavAgent& agent)
{
    if (agent.m_entry < 0 || agent.m_entry >= Count()) return;
    const auto index = static_cast<std::size_t>(agent.m_entry);
    ReleaseSlot(m_entries[index]);
    RemoveEntry(index);
    agent.m_entry = -1;
}

void NavCrowd::ReleaseSlot(Entry& e)
{
    // Slots are reused by the crowd: forget the index as soon as it is given back.
    if (m_crowd && e.slot >= 0) m_crowd->removeAgent(e.slot);
    e.slot = -1;
    e.parked = false;
    e.hasAhead = false;
}

void NavCrowd::RemoveEntry(std::size_t index)
{
    if (index + 1 != m_entries.size())
    {
        m_entries[index] = m_entries.back();
        if (NavAgent* moved = m_entries[index].agent.Get()) moved->m_entry = static_cast<int>(index);
    }
    m_entries.pop_back();
}

void NavCrowd::Place(NavAgent& agent, const Vector3& position)
{
    if (agent.m_entry < 0) return;
    Entry& e = m_entries[static_cast<std::size_t>(agent.m_entry)];
    ReleaseSlot(e);
    Vector3 placed = position;
    dtPolyRef ref = 0;
    float distance = 0;
    Vector3 snapped;
    if (m_crowd && m_mesh->FindNearest(position, m_settings.joinDistance, m_anyArea, ref, snapped, distance))
    {
        float p[3];
        ToDt(snapped, p);
        const dtCrowdAgentParams params = ParametersOf(agent);
        e.slot = m_crowd->addAgent(p, &params);
        if (e.slot < 0 && !m_warnedFull)
        {
            Log::Warning("navigation: the crowd is full (NavSettings::maxAgents); agent left off the mesh");
            m_warnedFull = true;
        }
        if (e.slot >= 0 && m_crowd->getAgent(e.slot)->state != DT_CROWDAGENT_STATE_WALKING) ReleaseSlot(e);
        if (e.slot >= 0) placed = FromDt(m_crowd->getAgent(e.slot)->npos);
    }
    Transform& t = agent.GetTransform();
    t.SetPosition(placed);
    e.hasAhead = false;
    e.facing = false;
    e.position = placed;
    e.stamp = t.ChangeStamp();
    if (e.slot >= 0 && agent.m_hasDestination && !agent.m_arrived) Resume(agent);
}

bool NavCrowd::RequestMove(NavAgent& agent, const Vector3& target)
{
    if (!Walking(agent)) return false;
    dtPolyRef ref = 0;
    Vector3 snapped;
    float distance = 0;
    if (!m_mesh->FindNearest(target, m_settings.destinationSearchDistance, m_anyArea, ref, snapped, distance))
        return false;
    agent.m_destination = snapped;
    agent.m_hasDestination = true;
    agent.m_arrived = false;
    Resume(agent);
    return true;
}

void NavCrowd::Resume(NavAgent& agent)
{
    if (agent.m_isStopped || !agent.m_hasDestination || !Walking(agent)) return;
    dtPolyRef ref = 0;
    Vector3 snapped;
    float distance = 0;
    // The stored destination is on the mesh already; this only finds its polygon again.
    if (!m_mesh->FindNearest(agent.m_destination, m_settings.cellSize + m_settings.cellHeight, m_anyArea, ref,
                             snapped, distance))
        return;
    float p[3];
    ToDt(snapped, p);
    Entry& e = m_entries[static_cast<std::size_t>(agent.m_entry)];
    Unpark(e);
    m_crowd->requestMoveTarget(e.slot, ref, p);
}

void NavCrowd::Halt(NavAgent& agent)
{
    if (Walking(agent)) m_crowd->resetMoveTarget(m_entries[static_cast<std::size_t>(agent.m_entry)].slot);
}

void NavCrowd::PushParameters(NavAgent& agent)
{
    if (!Walking(agent)) return;
    const dtCrowdAgentParams p = ParametersOf(agent);
    m_crowd->updateAgentParameters(m_entries[static_cast<std::size_t>(agent.m_entry)].slot, &p);
}

const dtCrowdAgent* NavCrowd::Walking(const NavAgent& agent) const
{
    if (!m_crowd || agent.m_entry < 0 || agent.m_entry >= Count()) return nullptr;
    const Entry& e = m_entries[static_cast<std::size_t>(agent.m_entry)];
    if (e.slot < 0) return nullptr;
    const dtCrowdAgent* ca = m_crowd->getAgent(e.slot);
    if (!ca || !ca->active || (ca->state != DT_CROWDAGENT_STATE_WALKING && !e.parked)) return nullptr;
    if (!m_mesh->Mesh()->isValidPolyRef(ca->corridor.getFirstPoly())) return nullptr;
    return ca;
}

bool NavCrowd::HasPath(const NavAgent& agent) const
{
    const dtCrowdAgent* ca = agent.m_hasDestination ? Walking(agent) : nullptr;
    // Target NONE with a destination: arrived, or held by IsStopped; the path is kept.
    return ca &&
           (ca->targetState == DT_CROWDAGENT_TARGET_VALID || ca->targetState == DT_CROWDAGENT_TARGET_NONE);
}

bool NavCrowd::PathPending(const NavAgent& agent) const
{
    const dtCrowdAgent* ca = agent.m_hasDestination ? Walking(agent) : nullptr;
    return ca && IsPending(ca->targetState);
}

float NavCrowd::RemainingDistance(const NavAgent& agent) const
{
    if (!agent.m_hasDestination) return 0;
    const dtCrowdAgent* ca = Walking(agent);
    if (!ca) return std::numeric_limits<float>::infinity();
    const Vector3 here = FromDt(ca->npos);
    switch (ca->targetState)
    {
    case DT_CROWDAGENT_TARGET_VALID:
        return PathLength(*ca);
    case DT_CROWDAGENT_TARGET_FAILED:
        return std::numeric_limits<float>::infinity();
    case DT_CROWDAGENT_TARGET_NONE:
        // Arrived (maybe at the end of a partial path) or held by IsStopped.
        return agent.m_arrived ? Vector3::Distance(here, FromDt(ca->corridor.getTarget()))
                               : Vector3::Distance(here, agent.m_destination);
    default:
        return Vector3::Distance(here, agent.m_destination);
    }
}

void NavCrowd::Update(float dt)
{
    for (std::size_t i = 0; i < m_entries.size();)
    {
        Entry& e = m_entries[i];
        NavAgent* a = e.agent.Get();
        if (!a)
        {
            ReleaseSlot(e); // destroyed without being disabled
            RemoveEntry(i);
            continue;
        }
        const Transform& t = a->GetTransform();
        if (t.ChangeStamp() != e.stamp)
        {
            // Someone else moved or turned the object: the agent follows (same as Warp).
            e.facing = false;
            const Vector3 p = t.Position();
            if ((p - e.position).SqrMagnitude() > 1e-8f)
                Place(*a, p);
            else
                e.stamp = t.ChangeStamp();
        }
        ++i;
    }
    if (!m_crowd || !(dt > 0)) return;
    if (m_aheadFrames > 0)
    {
        ShowAhead(dt);
        return;
    }

    // A large crowd steps once for two or three frames, ahead of them: each agent is shown part
    // way now and further on each frame after, so it moves every frame and is never behind.
    m_stride = StrideFor(dt);
    const float span = static_cast<float>(m_stride) * dt;
    ++m_steps;
    for (Entry& e : m_entries)
        if (e.slot >= 0 && !e.parked)
            if (NavAgent* a = e.agent.Get()) ApproachEnd(e, *a);

    const int steps = std::max(1, static_cast<int>(std::ceil(span / k_MaxCrowdStep - k_StepSlack)));
    const float step = span / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s)
        m_crowd->update(step, nullptr);

    m_walkers = 0;
    for (Entry& e : m_entries)
    {
        if (e.slot < 0) continue;
        NavAgent* a = e.agent.Get();
        const dtCrowdAgent* ca = m_crowd->getAgent(e.slot);
        if (!a || !ca || ca->state != DT_CROWDAGENT_STATE_WALKING) continue;
        ++m_walkers;
        WriteBack(e, *a, *ca, dt);
        if (a->m_hasDestination && !a->m_arrived && ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
            PathLength(*ca) <= std::max(a->m_stoppingDistance, k_ArriveDistance))
        {
            m_crowd->resetMoveTarget(e.slot); // decelerates at the agent's acceleration
            a->m_arrived = true;
        }
        ParkIfStill(e, *ca);
    }
    m_aheadFrames = m_stride - 1;
}

int NavCrowd::StrideFor(float dt) const
{
    // A step of several frames only while it is still one crowd step: slow frames gain nothing by
    // it, and would take two crowd updates on one frame and none on the next.
    const auto fits = [this, dt](int walkers, int frames)
    {
        return walkers > 0 && m_walkers >= walkers &&
               static_cast<float>(frames) * dt <= k_MaxCrowdStep + k_StepSlack;
    };
    if (fits(m_settings.thirdRateWalkers, 3)) return 3;
    return fits(m_settings.halfRateWalkers, 2) ? 2 : 1;
}

void NavCrowd::ShowAhead(float dt)
{
    --m_aheadFrames;
    const bool last = m_aheadFrames == 0;
    const float share = static_cast<float>(m_stride - m_aheadFrames) / static_cast<float>(m_stride);
    for (Entry& e : m_entries)
    {
        if (!e.hasAhead) continue;
        e.hasAhead = !last;
        NavAgent* a = e.agent.Get();
        const dtCrowdAgent* ca = e.slot >= 0 ? m_crowd->getAgent(e.slot) : nullptr;
        if (a && ca) Show(e, *a, last ? e.ahead : e.from + (e.ahead - e.from) * share, *ca, dt);
    }
}

void NavCrowd::ParkIfStill(Entry& e, const dtCrowdAgent& ca)
{
    if (ca.targetState != DT_CROWDAGENT_TARGET_NONE || dtVlenSqr(ca.vel) > k_StillSpeedSq ||
        dtVlenSqr(ca.disp) > k_StillPushSq)
        return;
    // The crowd steers, collides and moves only walking agents, but lists every agent as a
    // neighbour: out of the walking state the agent is still an obstacle walkers avoid and push
    // off, and costs no neighbour search, collision or surface move of its own.
    dtCrowdAgent* parked = m_crowd->getEditableAgent(e.slot);
    parked->state = DT_CROWDAGENT_STATE_INVALID;
    dtVset(parked->vel, 0, 0, 0);
    dtVset(parked->dvel, 0, 0, 0);
    dtVset(parked->nvel, 0, 0, 0);
    parked->nneis = 0;
    e.parked = true;
}

void NavCrowd::Unpark(Entry& e)
{
    if (!e.parked) return;
    e.parked = false;
    if (m_crowd && e.slot >= 0) m_crowd->getEditableAgent(e.slot)->state = DT_CROWDAGENT_STATE_WALKING;
}

void NavCrowd::ApproachEnd(Entry& e, NavAgent& agent)
{
    const dtCrowdAgent* ca = m_crowd->getAgent(e.slot);
    if (ca->state != DT_CROWDAGENT_STATE_WALKING) return;
    dtCrowdAgentParams p = ParametersOf(agent);
    if (ca->targetState == DT_CROWDAGENT_TARGET_VALID && ca->ncorners > 0 &&
        (ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END))
    {
        // The crowd only slows within two radii of the end, whatever the acceleration: cap the
        // speed so the agent can brake in time, and stop dodging walls it would otherwise stall on.
        const float left = std::max(0.0f, PathLength(*ca) - agent.m_stoppingDistance);
        p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * k_BrakingShare * p.maxAcceleration * left));
        if (left < k_FreeApproach * p.radius) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // Nowhere to go (waiting, arrived, held): the walkers dodge it, it does not sample dodges itself.
    if (ca->targetState == DT_CROWDAGENT_TARGET_NONE || ca->targetState == DT_CROWDAGENT_TARGET_FAILED)
        p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    // In a press (as many neighbours as the crowd lists) the pushing between agents decides the
    // path more than the dodge does: a step coarser there costs half the samples, each against the
    // most neighbours; agents with room keep the finer sampling.
    if (ca->nneis >= DT_CROWDAGENT_MAX_NEIGHBOURS && p.obstacleAvoidanceType > 0) --p.obstacleAvoidanceType;
    if ((m_steps + static_cast<std::uint32_t>(e.slot)) % k_ShortcutEvery != 0)
        p.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
    if (p.maxSpeed != ca->params.maxSpeed || p.updateFlags != ca->params.updateFlags ||
        p.obstacleAvoidanceType != ca->params.obstacleAvoidanceType)
        m_crowd->updateAgentParameters(e.slot, &p);
}

void NavCrowd::WriteBack(Entry& e, NavAgent& agent, const dtCrowdAgent& ca, float dt)
{
    const Vector3 end = FromDt(ca.npos);
    e.hasAhead = m_stride > 1;
    if (!e.hasAhead)
    {
        Show(e, agent, end, ca, dt);
        return;
    }
    e.from = e.position;
    e.ahead = end;
    Show(e, agent, e.from + (end - e.from) / static_cast<float>(m_stride), ca, dt);
}

void NavCrowd::Show(Entry& e, NavAgent& agent, const Vector3& p, const dtCrowdAgent& ca, float dt)
{
    Transform& t = agent.GetTransform();
    const Vector3 flat(ca.vel[0], 0, ca.vel[2]);
    const bool turns = agent.m_updateRotation && flat.SqrMagnitude() > k_TurnMinSpeedSq;
    // The frames between crowd steps keep the velocity: once faced, there is nothing to turn.
    if (turns && !(e.facing && flat.x == e.faced.x && flat.z == e.faced.z))
    {
        const Quaternion target = Quaternion::LookRotation(flat);
        const Quaternion from = t.Rotation();
        const float step = agent.m_angularSpeed * dt;
        e.facing = Quaternion::Angle(from, target) <= step;
        e.faced = flat;
        t.SetPositionAndRotation(p, e.facing ? target : Quaternion::RotateTowards(from, target, step));
    }
    else
    {
        t.SetPosition(p);
    }
    e.position = p;
    e.stamp = t.ChangeStamp();
}

} // namespace engine::nav
