#pragma once
// Internal: the runtime's crowd of agents on the walkable mesh (DetourCrowd).
#include <cstdint>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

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

/// Keeps the enabled NavAgents, their crowd slots, and moves their objects each frame.
class NavCrowd
{
public:
    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Frees the crowd (before its mesh goes); agents stay joined but off the mesh.
    void Detach();
    /// Makes a crowd on `mesh` when it is valid; joined agents rejoin where their objects stand.
    void Attach(const NavMeshData& mesh, const NavSettings& settings);

    /// Adds an agent at its object's position.
    void Join(NavAgent& agent);
    /// Removes an agent.
    void Leave(NavAgent& agent);
    /// Puts a joined agent at `position` (snapped onto the mesh when near enough) and moves its object.
    void Place(NavAgent& agent, const Vector3& position);
    /// Snaps `target` onto the mesh, stores it as the agent's destination and asks for a path.
    bool RequestMove(NavAgent& agent, const Vector3& target);
    /// Asks again for a path to the stored destination (after a stop or a placement).
    void Resume(NavAgent& agent);
    /// Drops the crowd's move target: the agent slows to a stop.
    void Halt(NavAgent& agent);
    /// Sends speed, acceleration, radius and height to the crowd.
    void PushParameters(NavAgent& agent);

    /// The walking crowd agent of `agent`, or null when it is off the mesh.
    const dtCrowdAgent* Walking(const NavAgent& agent) const;
    /// See NavAgent::HasPath.
    bool HasPath(const NavAgent& agent) const;
    /// See NavAgent::PathPending.
    bool PathPending(const NavAgent& agent) const;
    /// See NavAgent::RemainingDistance.
    float RemainingDistance(const NavAgent& agent) const;

    /// Advances the crowd by `dt` scaled seconds and moves and turns the agents' objects.
    void Update(float dt);
    /// Agents joined (on or off the mesh).
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry
    {
        Ref<NavAgent> agent;
        int slot = -1;
        Vector3 position;
        std::uint32_t stamp = 0;
        // Standing still with nowhere to go: kept out of the crowd's own steps (see Park).
        bool parked = false;
        // Shown part way through a step of several frames, from `from` to where the step took it,
        // `ahead` (see Update).
        bool hasAhead = false;
        Vector3 from;
        Vector3 ahead;
        // Turned fully to face `faced` (the velocity it last turned for): until the velocity
        // changes the agent needs no turn (see Show).
        bool facing = false;
        Vector3 faced;
    };
    void ReleaseSlot(Entry& e);
    void RemoveEntry(std::size_t index);
    void ApproachEnd(Entry& e, NavAgent& agent);
    int StrideFor(float dt) const;
    void WriteBack(Entry& e, NavAgent& agent, const dtCrowdAgent& ca, float dt);
    void Show(Entry& e, NavAgent& agent, const Vector3& p, const dtCrowdAgent& ca, float dt);
    void ShowAhead(float dt);
    void ParkIfStill(Entry& e, const dtCrowdAgent& ca);
    void Unpark(Entry& e);
    dtCrowdAgentParams ParametersOf(const NavAgent& agent) const;

    dtCrowd* m_crowd = nullptr;
    const NavMeshData* m_mesh = nullptr;
    NavSettings m_settings;
    dtQueryFilter m_anyArea;
    std::vector<Entry> m_entries;
    bool m_warnedFull = false;
    // Crowd updates so far: walkers take turns at the path shortcut by it.
    std::uint32_t m_steps = 0;
    // Walking agents at the last crowd update, the frames that update covers, and how many of
    // them are still to be shown.
    int m_walkers = 0;
    int m_stride = 1;
    int m_aheadFrames = 0;
};

} // namespace engine::nav
