/*
 * Raises the physics world's joint settings when the component is created and keeps a shared count
 * of limp ragdolls. Each start should be paired with one stop for the count to stay true.
 */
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
    world.SetJointSolverIterations(std::max(world.JointSolverIterations(), solverIterations));
    // Takes the larger value, so several settings components can load in any order: 4 already set
    // and 2 asked for stays 4.
    world.SetJointSubSteps(std::max(world.JointSubSteps(), flightSubSteps));
    const int quiet = world.QuietJointSolverIterations();
    if (quietSolverIterations > 0)
        world.SetQuietJointSolverIterations(quiet > 0 ? std::max(quiet, quietSolverIterations)
                                                      : quietSolverIterations);
}

void RagdollPhysicsSettings::RagdollStarted()
{
    ++s_flying;
}

void RagdollPhysicsSettings::RagdollStopped()
{
    // Stops at zero, so a surplus stop cannot cancel out the next start.
    s_flying = std::max(0, s_flying - 1);
}

void RagdollPhysicsSettings::Register(engine::Registry& r)
{
    r.Component<RagdollPhysicsSettings>("RagdollPhysicsSettings")
        .Field("solverIterations", &RagdollPhysicsSettings::solverIterations)
        .Field("quietSolverIterations", &RagdollPhysicsSettings::quietSolverIterations)
        .Field("flightSubSteps", &RagdollPhysicsSettings::flightSubSteps);
}

} // namespace game
