#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// What a flung ragdoll needs of the physics world to hold together. Both settings act on joints
// only, and only while some joint's bodies pull apart or turn against each other fast (the moment of
// a fling or a landing, and a few steps after): the extra solver passes go to that joint's rows, the
// extra internal steps to the world. A crowd standing around or a doll drifting down pays nothing.
class RagdollPhysicsSettings : public engine::Component
{
public:
    // Solver iterations of a ragdoll joint pulled hard.
    int solverIterations = 10;
    // Most internal physics steps per fixed step while a joint is pulled apart or turned fast.
    int flightSubSteps = 1;

    // A ragdoll went limp / got up again.
    static void RagdollStarted();
    static void RagdollStopped();
    // Ragdolls limp right now.
    static int FlyingCount() { return s_flying; }

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;

private:
    inline static int s_flying = 0;
};

} // namespace game
