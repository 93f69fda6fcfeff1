#pragma once
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "OnEsclator": riding down to the foot of the escalator.
class OnEscalator : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;

private:
    void ComeDownTheStairs();
    void OnReceiveToDownStairs();

    bool isReceivedToDownStairs = false;
};

} // namespace game
