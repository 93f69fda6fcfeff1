#pragma once
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "Idle": held by the player.
class IdleState : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;
};

} // namespace game
