/*
 * Sends a passenger to a random target and watches for the end of the walk. Entry starts the
 * agent, sets the target and picks the animation; the check polled by each update then looks for a
 * grab, arrival, a throw and a departed train, in that order. No speed is set here: the agent
 * keeps the one it was given before entry.
 */
#include "game/passengers/states/Walking.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/tween/Tween.h"
#include "game/level/GameManager.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
constexpr float k_TurnSeconds = 0.1f;
// Within about 0.707 of the target counts as there.
constexpr float k_ArrivalSqrDistance = 0.5f;
} // namespace

void Walking::EnterState()
{
    engine::NavAgent& agent = *_ctx->Agent();
    agent.SetEnabled(true);
    _ctx->StopAgent(false);
    isStopped = false;
    _ctx->SetIsGrabbed(false);
    // Faces the previous walk's target, before the new one replaces it.
    engine::Tween::LookAt(_ctx->GetTransform(), _ctx->TargetPosition(), k_TurnSeconds);
    _ctx->SetTargetPosition(_ctx->GetRandomPosition());
    const float speed = agent.Speed();
    // An exact comparison works when the speed was set from the same getter; a speed equal to
    // neither value starts no animation.
    if (speed == _ctx->WalkSpeed())
        _ctx->Animator()->SetBool("Walk", true);
    else if (speed == _ctx->RunSpeed())
        _ctx->Animator()->SetBool("Run", true);
}

void Walking::UpdateState()
{
    CheckSwitchState();
}

bool Walking::IsReceivedToTarget()
{
    const engine::Vector3 toTarget = _ctx->GetTransform().Position() - _ctx->TargetPosition();
    // An offset of 0.6 in x and 0.3 in z gives 0.45, which is under 0.5 and counts as arrived.
    // Height counts too.
    if (toTarget.SqrMagnitude() < k_ArrivalSqrDistance && !isStopped)
    {
        isStopped = true;
        return true;
    }
    return false;
}

void Walking::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (_ctx->IsGrabbed())
        SwitchState(_factory.Idle());
    else if (IsReceivedToTarget())
        SwitchState(_factory.Waiting());
    else if (_ctx->IsThrown())
        SwitchState(_factory.Throw());
    else if (_ctx->SeeTrain && !GameManager::Instance()->isTrainInStation)
    {
        // Left set, it would cut short the next walk as well while no train is in.
        _ctx->SeeTrain = false;
        SwitchState(_factory.Waiting());
    }
}

void Walking::ExitState()
{
    _ctx->StopAgent(true);
}

} // namespace game
