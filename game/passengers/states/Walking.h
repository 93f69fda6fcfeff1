#pragma once
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "Walking": to a random spot on the platform.
class Walking : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;

private:
    // True at most once per visit.
    bool IsReceivedToTarget();

    bool isStopped = false;
};

} // namespace game
