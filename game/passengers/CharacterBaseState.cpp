/*
 * Records the passenger's current state as its previous one on every check.
 */
#include "game/passengers/CharacterBaseState.h"

#include "game/passengers/CharacterStateMachine.h"

namespace game
{

void CharacterBaseState::CheckSwitchState()
{
    _ctx->SetPreviousState(_ctx->CurrentState());
}

} // namespace game
