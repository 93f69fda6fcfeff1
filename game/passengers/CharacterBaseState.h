#pragma once
#include "game/passengers/BaseState.h"

namespace game
{

// A passenger state with empty defaults; every concrete state's check starts with this one.
class CharacterBaseState : public BaseState
{
public:
    using BaseState::BaseState;

    void EnterState() override {}
    void UpdateState() override {}
    void ExitState() override {}
    void CheckSwitchState() override;
};

} // namespace game
