#pragma once
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "InTrain": aboard, cheering, until the train takes the passenger away.
class InTrainState : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;
};

} // namespace game
