/*
 * Holds a passenger in the idle pose for half a second with its marker shown, then lets it run for
 * the train. Entry starts a routine that waits and sets CanRun, and the check polled by each
 * update turns that into a switch to walking. A train that has gone, or a grab, is tested before
 * the run.
 */
#include "game/passengers/states/RunTowardTrain.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "game/level/GameManager.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
constexpr float k_NoticeSeconds = 0.5f;
}

void RunTowardTrain::EnterState()
{
    _ctx->SetWonderActive(true);
    _ctx->StartCustomCoroutine(DeactiveWarning());
    engine::Animator& animator = *_ctx->Animator();
    animator.SetBool("Run", false);
    animator.SetBool("Walk", false);
    animator.SetBool("Idle", true);
    CanRun = false;
}

engine::Routine RunTowardTrain::DeactiveWarning()
{
    co_await engine::WaitSeconds{k_NoticeSeconds};
    _ctx->SetWonderActive(false);
    // Without a train CanRun stays false, so this routine never starts the run.
    if (!GameManager::Instance()->OnStationTrain()) co_return;
    _ctx->SetTargetPosition(_ctx->GetTrainPosition());
    CanRun = true;
    // Walking chooses its animation by comparing the agent's speed with the run speed.
    _ctx->Agent()->SetSpeed(_ctx->RunSpeed());
    _ctx->SeeTrain = true;
}

void RunTowardTrain::UpdateState()
{
    CheckSwitchState();
}

void RunTowardTrain::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (!GameManager::Instance()->isTrainInStation)
        SwitchState(_factory.Waiting());
    else if (_ctx->IsGrabbed())
        SwitchState(_factory.Idle());
    else if (CanRun)
        SwitchState(_factory.Walking());
}

void RunTowardTrain::ExitState()
{
    _ctx->Animator()->SetBool("Idle", false);
}

} // namespace game
