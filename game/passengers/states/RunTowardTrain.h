#pragma once
#include "engine/core/Routine.h"
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "Wonder": a waiting passenger notices a train, shows its marker, then runs off towards it.
class RunTowardTrain : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;

private:
    // Keeps running after the state is left.
    engine::Routine DeactiveWarning();

    bool CanRun = false;
};

} // namespace game
