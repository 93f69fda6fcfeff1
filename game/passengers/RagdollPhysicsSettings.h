#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
}

namespace game
{

// What a flung ragdoll needs of the physics world to hold together. The extra internal steps cost
// every body of the world, so they are asked for only while some ragdoll is in flight.
class RagdollPhysicsSettings : public engine::Component
{
public:
    int solverIterations = 10;
    // Internal physics steps per fixed step while any ragdoll flies.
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
    static void Apply();

    inline static engine::Ref<RagdollPhysicsSettings> s_current;
    inline static int s_flying = 0;
    int m_baseSubSteps = 1;
};

} // namespace game
