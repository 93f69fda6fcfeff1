/*
 * Holds the passenger and factory a state works with, and the hand-over to the next state.
 */
#include "game/passengers/BaseState.h"

#include "game/passengers/CharacterBaseState.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

BaseState::BaseState(CharacterStateMachine& currentContext, CharacterStateFactory& factory)
    : _ctx(&currentContext), _factory(factory)
{
}

void BaseState::SwitchState(CharacterBaseState* newState)
{
    ExitState();
    // Not checked here: newState must not be null.
    newState->EnterState();
    _ctx->SetCurrentState(newState);
}

} // namespace game
