/*
 * Moves agents in straight lines toward their destinations, without a path search, and keeps them
 * on the walkable mesh. An agent that joins gets an entry in m_entries and remembers its index in
 * m_entry; the two must stay in step. Place puts an entry on the mesh, and RequestMove or Resume
 * gives it a target. Update first syncs entries with their objects, then runs short steps of
 * steering, separation and pulling back onto the mesh, and finally writes the transforms. Attach
 * keeps a pointer to the mesh, so Detach must come before that mesh is changed or freed.
 */
#include "engine/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/RecastConvert.h"

namespace engine::nav
{
namespace
{

// Longer steps let agents pass through each other.
constexpr float k_MaxStep = 0.05f;
// Closer than this to its destination an agent counts as arrived even with no stopping distance.
constexpr float k_ArriveDistance = 0.05f;
// Braking uses this share of the acceleration.
constexpr float k_BrakingShare = 0.8f;
// Below this speed the agent keeps its heading.
constexpr float k_TurnMinSpeedSq = 1e-4f;
// A step that leaves the walkable triangles is pulled back onto them from at most this far.
constexpr float k_StayOnMesh = 1.0f;

Vector3 Flat(const Vector3& v)
{
    return {v.x, 0, v.z};
}

// Scales a vector down to the given length and keeps its direction: (3, 0, 4) limited to 2 becomes
// (1.2, 0, 1.6). Shorter vectors pass unchanged.
Vector3 Limit(const Vector3& v, float length)
{
    const float m = v.Magnitude();
    return m > length && m > 0 ? v * (length / m) : v;
}

} // namespace

NavCrowd::~NavCrowd()
{
    // Agents can outlive the crowd; resetting the index keeps them from holding a slot number that
    // means nothing any more.
    for (Entry& e : m_entries)
        if (NavAgent* a = e.agent.Get()) a->m_entry = -1;
}

void NavCrowd::Detach()
{
    // The entries themselves stay, so a later Attach can place the same agents on the new mesh.
    for (Entry& e : m_entries)
        e.onMesh = false;
    m_mesh = nullptr;
}

void NavCrowd::Attach(const NavMeshData& mesh, const NavSettings& settings)
{
    Detach();
    m_settings = settings;
    if (!mesh.Valid()) return;
    m_mesh = &mesh;
    // Place starts from where each object stands now and resumes an unfinished destination.
    for (Entry& e : m_entries)
        if (NavAgent* a = e.agent.Get()) Place(*a, a->GetTransform().Position());
}

NavCrowd::Entry* NavCrowd::EntryOf(const NavAgent& agent)
{
    // An agent that has not joined has index -1 and gets null, so callers must check the result.
    if (agent.m_entry < 0 || agent.m_entry >= Count()) return nullptr;
    return &m_entries[static_cast<std::size_t>(agent.m_entry)];
}

const NavCrowd::Entry* NavCrowd::EntryOf(const NavAgent& agent) const
{
    if (agent.m_entry < 0 || agent.m_entry >= Count()) return nullptr;
    return &m_entries[static_cast<std::size_t>(agent.m_entry)];
}

void NavCrowd::Join(NavAgent& agent)
{
    if (agent.m_entry >= 0) return;
    // The index is the slot the push_back below will fill; Place needs both in position, as it
    // looks the entry up through the agent.
    agent.m_entry = Count();
    Entry e;
    e.agent = Ref<NavAgent>(&agent);
    m_entries.push_back(e);
    Place(agent, agent.GetTransform().Position());
}

void NavCrowd::Leave(NavAgent& agent)
{
    if (!EntryOf(agent)) return;
    RemoveEntry(static_cast<std::size_t>(agent.m_entry));
    agent.m_entry = -1;
}

// Fills the gap with the last entry, so order is not kept: removing slot 1 of 4 moves slot 3 there
// and sets that agent's index to 1. References to entries are stale afterwards, and the removed
// agent's own index is left for the caller to reset.
void NavCrowd::RemoveEntry(std::size_t index)
{
    if (index + 1 != m_entries.size())
    {
        m_entries[index] = m_entries.back();
        if (NavAgent* moved = m_entries[index].agent.Get()) moved->m_entry = static_cast<int>(index);
    }
    m_entries.pop_back();
}

// Puts the agent at the nearest mesh point within joinDistance, or exactly at the given position
// but off the mesh when there is none. Its speed is lost either way.
void NavCrowd::Place(NavAgent& agent, const Vector3& position)
{
    Entry* e = EntryOf(agent);
    if (!e) return;
    Vector3 placed = position;
    dtPolyRef ref = 0;
    float distance = 0;
    Vector3 snapped;
    const dtQueryFilter any;
    e->onMesh = m_mesh && m_mesh->FindNearest(position, m_settings.joinDistance, any, ref, snapped, distance);
    e->moving = false;
    e->velocity = {};
    if (e->onMesh) placed = snapped;
    Transform& t = agent.GetTransform();
    t.SetPosition(placed);
    e->position = placed;
    // Read after SetPosition, so that Update does not mistake this write for a move by someone
    // else.
    e->stamp = t.ChangeStamp();
    if (e->onMesh && agent.m_hasDestination && !agent.m_arrived) Resume(agent);
}

bool NavCrowd::RequestMove(NavAgent& agent, const Vector3& target)
{
    if (!Walking(agent)) return false;
    dtPolyRef ref = 0;
    Vector3 snapped;
    float distance = 0;
    const dtQueryFilter any;
    // On failure the agent keeps its previous destination and goes on walking to it.
    if (!m_mesh->FindNearest(target, m_settings.destinationSearchDistance, any, ref, snapped, distance))
        return false;
    agent.m_destination = snapped;
    agent.m_hasDestination = true;
    agent.m_arrived = false;
    Resume(agent);
    return true;
}

void NavCrowd::Resume(NavAgent& agent)
{
    // A stopped agent keeps its destination in m_destination; calling this again once it is no
    // longer stopped sets it walking there.
    if (agent.m_isStopped || !agent.m_hasDestination || !Walking(agent)) return;
    Entry& e = *EntryOf(agent);
    e.moving = true;
    e.target = agent.m_destination;
}

void NavCrowd::Halt(NavAgent& agent)
{
    // This clears the target pursuit but not the velocity, so the agent brakes over the next
    // steps.
    if (Walking(agent)) EntryOf(agent)->moving = false;
}

// Serves both as a test for being on the mesh and as access to the state that Update fills. The
// pointer goes into m_entries, so it does not survive agents joining or leaving.
const WalkState* NavCrowd::Walking(const NavAgent& agent) const
{
    const Entry* e = EntryOf(agent);
    return e && e->onMesh && m_mesh ? &e->state : nullptr;
}

bool NavCrowd::HasPath(const NavAgent& agent) const
{
    return agent.m_hasDestination && Walking(agent);
}

float NavCrowd::RemainingDistance(const NavAgent& agent) const
{
    if (!agent.m_hasDestination) return 0;
    const Entry* e = Walking(agent) ? EntryOf(agent) : nullptr;
    if (!e) return std::numeric_limits<float>::infinity();
    // Straight-line distance, matching the way agents walk here; it does not subtract the stopping
    // distance.
    return Vector3::Distance(e->position, agent.m_destination);
}

void NavCrowd::Steer(Entry& e, const NavAgent& agent, float dt)
{
    Vector3 desired;
    if (e.moving)
    {
        const Vector3 toTarget = e.target - e.position;
        const float left = std::max(0.0f, toTarget.Magnitude() - agent.m_stoppingDistance);
        // The highest speed from which the agent can still brake in the distance left: with
        // acceleration 8 and 0.25 left it is sqrt(2 * 0.8 * 8 * 0.25), about 1.79. Farther away
        // m_speed is the limit.
        const float speed =
            std::min(agent.m_speed, std::sqrt(2.0f * k_BrakingShare * agent.m_acceleration * left));
        const float distance = toTarget.Magnitude();
        if (distance > 1e-6f) desired = toTarget * (speed / distance);
    }
    // The change per step is capped, for example at 0.4 for acceleration 8 and a step of 0.05;
    // halting goes through the same cap.
    e.velocity = e.velocity + Limit(desired - e.velocity, agent.m_acceleration * dt);
}

void NavCrowd::Separate()
{
    // Overlapping agents move apart, half the overlap each, whatever their steering wants.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        Entry& a = m_entries[i];
        const NavAgent* agentA = a.agent.Get();
        if (!a.onMesh || !agentA) continue;
        for (std::size_t j = i + 1; j < m_entries.size(); ++j)
        {
            Entry& b = m_entries[j];
            const NavAgent* agentB = b.agent.Get();
            if (!b.onMesh || !agentB) continue;
            const Vector3 d = Flat(b.position - a.position);
            const float reach = agentA->m_radius + agentB->m_radius;
            const float sq = d.SqrMagnitude();
            // The height test keeps agents on different floors from pushing each other.
            if (sq >= reach * reach || std::fabs(b.position.y - a.position.y) > agentA->m_height) continue;
            const float dist = std::sqrt(sq);
            // Agents on the same spot have no direction between them, so a fixed one is used to
            // part them.
            const Vector3 away = dist > 1e-5f ? d * (1.0f / dist) : Vector3(1, 0, 0);
            // With radii of 0.5 each and a distance of 0.6, both move by 0.2. Later pairs already
            // see these new positions.
            const Vector3 push = away * ((reach - dist) * 0.5f);
            a.position = a.position - push;
            b.position = b.position + push;
        }
    }
}

void NavCrowd::Update(float dt)
{
    // The index advances only past entries that stay, because RemoveEntry puts another entry into
    // the current slot.
    for (std::size_t i = 0; i < m_entries.size();)
    {
        Entry& e = m_entries[i];
        NavAgent* a = e.agent.Get();
        if (!a)
        {
            RemoveEntry(i); // destroyed without being disabled
            continue;
        }
        const Transform& t = a->GetTransform();
        if (t.ChangeStamp() != e.stamp)
        {
            // Someone else moved the object: the agent follows (same as Warp).
            const Vector3 p = t.Position();
            // The stamp may change without a real move, so shifts up to 0.0001 only refresh it; a
            // Place here would reset the velocity.
            if ((p - e.position).SqrMagnitude() > 1e-8f)
                Place(*a, p);
            else
                e.stamp = t.ChangeStamp();
        }
        ++i;
    }
    // Checked after the sync above, so objects moved while time stands still are followed too.
    if (!m_mesh || !(dt > 0)) return;

    // A dt of 0.12 gives 3 steps of 0.04 each.
    const int steps = static_cast<int>(std::ceil(dt / k_MaxStep));
    const float step = dt / static_cast<float>(steps);
    const dtQueryFilter any;
    for (int s = 0; s < steps; ++s)
    {
        for (Entry& e : m_entries)
        {
            const NavAgent* a = e.agent.Get();
            if (!a || !e.onMesh) continue;
            Steer(e, *a, step);
            e.position = e.position + e.velocity * step;
        }
        Separate();
        // Comes after Separate because pushes can also shove agents off the edge. With no mesh
        // point in reach the position stays as it is.
        for (Entry& e : m_entries)
        {
            if (!e.onMesh) continue;
            dtPolyRef ref = 0;
            Vector3 onMesh;
            float distance = 0;
            if (m_mesh->FindNearest(e.position, k_StayOnMesh, any, ref, onMesh, distance))
                e.position = onMesh;
        }
    }
    for (Entry& e : m_entries)
    {
        NavAgent* a = e.agent.Get();
        if (!a || !e.onMesh) continue;
        ToDt(e.position, e.state.npos);
        ToDt(e.velocity, e.state.vel);
        // Takes the whole dt rather than one step, as the rotation is turned once per Update.
        WriteBack(e, *a, dt);
        // With a stopping distance of 0 the agent arrives within 0.05. m_hasDestination stays set,
        // so HasPath remains true after arrival.
        if (a->m_hasDestination && !a->m_arrived && e.moving &&
            Vector3::Distance(e.position, e.target) <= std::max(a->m_stoppingDistance, k_ArriveDistance))
        {
            e.moving = false; // slows down at the agent's acceleration
            a->m_arrived = true;
        }
    }
}

void NavCrowd::WriteBack(Entry& e, NavAgent& agent, float dt)
{
    Transform& t = agent.GetTransform();
    // Only the horizontal part sets the heading, so agents stay upright on slopes.
    const Vector3 flat = Flat(e.velocity);
    if (agent.m_updateRotation && flat.SqrMagnitude() > k_TurnMinSpeedSq)
        t.SetPositionAndRotation(e.position,
                                 Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat),
                                                           agent.m_angularSpeed * dt));
    else
        t.SetPosition(e.position);
    // Records this write as the crowd's own; otherwise the next Update would see a foreign change.
    e.stamp = t.ChangeStamp();
}

} // namespace engine::nav
