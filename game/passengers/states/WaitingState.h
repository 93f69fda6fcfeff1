#pragma once
#include "engine/core/Routine.h"
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "Waiting": standing for a few seconds; where a passenger may notice a train.
class WaitingState : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;

private:
    engine::Routine SelectNewTarget();

    bool ismoving = false;
    // Drawn once per visit.
    float wonderChance = 0;
    engine::RoutineId m_selectNewTarget;
};

} // namespace game
