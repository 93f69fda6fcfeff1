#include "game/passengers/CharacterBaseState.h"

#include "game/passengers/CharacterStateMachine.h"

namespace game
{

void CharacterBaseState::CheckSwitchState()
{
    _ctx->SetPreviusState(_ctx->CurrentState());
}

} // namespace game
