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

void OnEsclator::EnterState()
{
    _ctx->ResetData();
    isRecievedToDownStairs = false;
    const Esclator& esclator = *_ctx->esclator;
    engine::Transform& t = _ctx->GetTransform();
    t.SetRotation(engine::Quaternion::LookRotation(esclator.spawnPoint->Forward()));
    engine::Vector3 p = t.Position();
    p.y = esclator.GetFirstStepPosition().y + k_StepClearance;
    t.SetPosition(p);
    _ctx->SetCharacterGrabbable(false);
    // The ride moves the transform itself.
    _ctx->Agent()->SetEnabled(false);
}

void OnEsclator::UpdateState()
{
    CheckSwitchState();
    ComeDownTheStairs();
}

void OnEsclator::ComeDownTheStairs()
{
    engine::Transform& t = _ctx->GetTransform();
    const engine::Vector3 p = t.Position();
    if (engine::Vector3::Distance(p, _ctx->stairLastPos) > k_ArrivalDistance)
        t.SetPosition(engine::Vector3::MoveTowards(p, _ctx->stairLastPos,
                                                   _ctx->esclator->speed * engine::Time::DeltaTime()));
    else
        isRecievedToDownStairs = true;
}

void OnEsclator::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (isRecievedToDownStairs) SwitchState(_factory.Walking());
}

void OnEsclator::ExitState()
{
    OnRecieveToDownStairs();
}

void OnEsclator::OnRecieveToDownStairs()
{
    PopulationManager::IncreasePopulation.Invoke(_ctx.Get());
    if (_ctx->onReciveEndStairs) _ctx->onReciveEndStairs();
    _ctx->Agent()->SetEnabled(true);
    _ctx->SetCharacterGrabbable(true);
}

} // namespace game
