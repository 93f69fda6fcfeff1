/*
 * Carries a passenger down an escalator by moving its transform straight to the foot, with the nav
 * agent and grabbing switched off for the ride. Entry sets facing and height, each update moves
 * one step and sets a flag on arrival, and the check turns that flag into a switch to walking.
 * Leaving the state raises the population event and gives back the agent and grabbing, whatever
 * caused the exit.
 */
#include "game/passengers/states/OnEscalator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavAgent.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PopulationManager.h"

namespace game
{

namespace
{
// Riders stand a little above the top step.
constexpr float k_StepClearance = 0.2f;
// Close enough to the foot to step off.
constexpr float k_ArrivalDistance = 0.1f;
} // namespace

void OnEscalator::EnterState()
{
    _ctx->ResetData();
    // A flag left over from an earlier ride would end the new one at its first check.
    isReceivedToDownStairs = false;
    const Escalator& escalator = *_ctx->escalator;
    engine::Transform& t = _ctx->GetTransform();
    t.SetRotation(engine::Quaternion::LookRotation(escalator.spawnPoint->Forward()));
    engine::Vector3 p = t.Position();
    // Only the height changes; x and z stay where the passenger already is.
    p.y = escalator.GetFirstStepPosition().y + k_StepClearance;
    t.SetPosition(p);
    _ctx->SetCharacterGrabbable(false);
    // The ride moves the transform itself.
    _ctx->Agent()->SetEnabled(false);
}

void OnEscalator::UpdateState()
{
    CheckSwitchState();
    // Moves after the check, so an arrival is acted on in the following update.
    ComeDownTheStairs();
}

void OnEscalator::ComeDownTheStairs()
{
    engine::Transform& t = _ctx->GetTransform();
    const engine::Vector3 p = t.Position();
    if (engine::Vector3::Distance(p, _ctx->stairLastPos) > k_ArrivalDistance)
        t.SetPosition(engine::Vector3::MoveTowards(p, _ctx->stairLastPos,
                                                   _ctx->escalator->speed * engine::Time::DeltaTime()));
    else
        isReceivedToDownStairs = true;
}

void OnEscalator::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (isReceivedToDownStairs) SwitchState(_factory.Walking());
}

void OnEscalator::ExitState()
{
    OnReceiveToDownStairs();
}

void OnEscalator::OnReceiveToDownStairs()
{
    PopulationManager::IncreasePopulation.Invoke(_ctx.Get());
    // The callback is optional and runs while the agent is still off.
    if (_ctx->onReceiveEndStairs) _ctx->onReceiveEndStairs();
    _ctx->Agent()->SetEnabled(true);
    _ctx->SetCharacterGrabbable(true);
}

} // namespace game
