#include "game/passengers/RagdollPhysicsSettings.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsWorld.h"

namespace game
{

void RagdollPhysicsSettings::OnCreate()
{
    engine::PhysicsWorld& world = engine::Runtime::Current().Module<engine::PhysicsWorld>();
    // Never lower what another part of the scene asked for.
    world.SetSolverIterations(std::max(world.SolverIterations(), solverIterations));
    if (!s_current)
        m_baseSubSteps = world.SubSteps();
    else
        m_baseSubSteps = s_current->m_baseSubSteps;
    s_current.Reset(this);
    Apply();
}

void RagdollPhysicsSettings::RagdollStarted()
{
    ++s_flying;
    Apply();
}

void RagdollPhysicsSettings::RagdollStopped()
{
    s_flying = std::max(0, s_flying - 1);
    Apply();
}

void RagdollPhysicsSettings::Apply()
{
    const RagdollPhysicsSettings* settings = s_current.Get();
    if (!settings || !engine::Runtime::HasCurrent()) return;
    engine::PhysicsWorld& world = engine::Runtime::Current().Module<engine::PhysicsWorld>();
    const int base = settings->m_baseSubSteps;
    world.SetSubSteps(s_flying > 0 ? std::max(base, settings->flightSubSteps) : base);
}

void RagdollPhysicsSettings::Register(engine::Registry& r)
{
    r.Component<RagdollPhysicsSettings>("RagdollPhysicsSettings")
        .Field("solverIterations", &RagdollPhysicsSettings::solverIterations)
        .Field("flightSubSteps", &RagdollPhysicsSettings::flightSubSteps);
}

} // namespace game
