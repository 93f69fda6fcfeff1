/*
 * Holds a grabbed passenger still in the idle animation, checking every update whether to move on
 * to being thrown or to walking.
 */
#include "game/passengers/states/IdleState.h"

#include "engine/animation/Animator.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

void IdleState::EnterState()
{
    _ctx->StopAgent(true);
    // Clears any earlier throw, which would otherwise send the first check straight to the throw
    // state.
    _ctx->SetIsThrown(false);
    engine::Animator& animator = *_ctx->Animator();
    animator.SetBool("Run", false);
    animator.SetBool("Walk", false);
    animator.SetBool("Idle", true);
}

void IdleState::UpdateState()
{
    CheckSwitchState();
}

void IdleState::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    // Tested before the grab, since a thrown passenger who is no longer held meets both
    // conditions.
    if (_ctx->IsThrown())
        SwitchState(_factory.Throw());
    else if (!_ctx->IsGrabbed())
        SwitchState(_factory.Walking());
}

void IdleState::ExitState()
{
    _ctx->Animator()->SetBool("Idle", false);
}

} // namespace game
