#pragma once
// Internal, simple navigation: agents walk straight at their destinations over the walkable
// triangles, keeping apart from each other; no path search (the stations' floors are open).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavSettings.h"

namespace engine
{
class NavAgent;
}

namespace engine::nav
{

class NavMeshData;

/// Where a walking agent is and how fast it goes.
struct WalkState
{
    float npos[3] = {};
    float vel[3] = {};
};

/// Keeps the enabled NavAgents and moves their objects each frame.
class NavCrowd
{
public:
    NavCrowd() = default;
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Forgets the mesh; agents stay joined but off the mesh.
    void Detach();
    /// Uses `mesh` when it is valid; joined agents rejoin where their objects stand.
    void Attach(const NavMeshData& mesh, const NavSettings& settings);
    /// Adds an agent at its object's position.
    void Join(NavAgent& agent);
    /// Removes an agent.
    void Leave(NavAgent& agent);
    /// Puts a joined agent at `position` (snapped onto the mesh when near enough) and moves its object.
    void Place(NavAgent& agent, const Vector3& position);
    /// Snaps `target` onto the mesh and stores it as the agent's destination.
    bool RequestMove(NavAgent& agent, const Vector3& target);
    /// Walks on to the stored destination (after a stop or a placement).
    void Resume(NavAgent& agent);
    /// Drops the move target: the agent slows to a stop.
    void Halt(NavAgent& agent);
    /// Speed, acceleration and radius are read from the agent each step.
    void PushParameters(NavAgent&) {}

    /// The walk state of `agent`, or null when it is off the mesh.
    const WalkState* Walking(const NavAgent& agent) const;
    /// See NavAgent::HasPath.
    bool HasPath(const NavAgent& agent) const;
    /// See NavAgent::PathPending (never: there is no path search).
    bool PathPending(const NavAgent&) const { return false; }
    /// See NavAgent::RemainingDistance.
    float RemainingDistance(const NavAgent& agent) const;

    /// Advances the agents by `dt` scaled seconds and moves and turns their objects.
    void Update(float dt);
    /// Agents joined (on or off the mesh).
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry
    {
        Ref<NavAgent> agent;
        bool onMesh = false;
        bool moving = false; // has a move target
        Vector3 position;
        Vector3 velocity;
        Vector3 target;
        WalkState state;
        std::uint32_t stamp = 0;
    };
    Entry* EntryOf(const NavAgent& agent);
    const Entry* EntryOf(const NavAgent& agent) const;
    void RemoveEntry(std::size_t index);
    void Steer(Entry& e, const NavAgent& agent, float dt);
    void Separate();
    void WriteBack(Entry& e, NavAgent& agent, float dt);

    const NavMeshData* m_mesh = nullptr;
    NavSettings m_settings;
    std::vector<Entry> m_entries;
};

} // namespace engine::nav
