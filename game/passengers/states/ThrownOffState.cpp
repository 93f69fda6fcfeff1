/*
 * Runs a thrown passenger as a ragdoll from the push to one of three ends. Entry turns off the
 * agent and animator, applies the force and starts a short delay; each update then checks for a
 * switch, for a body out of bounds and for a body at rest, in that order. Contact with a train
 * leads to the in-train state and rest on the nav mesh to walking, while rest off the mesh or a
 * flight out of bounds goes through LeaveStation to the escalator state. Flags set late in one
 * update are read by a later check.
 */
#include "game/passengers/states/ThrownOffState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/EmotionManager.h"
#include "game/passengers/PopulationManager.h"

namespace game
{

namespace
{
constexpr float k_RestTestDelay = 0.1f;
// Longer than a body stays below the rest speed at the top of a hop (about 0.2 s).
constexpr float k_RestSeconds = 0.3f;
// Well outside anything a station is built of: the platform lies around (0, 0, 37).
constexpr float k_LostBelowY = -20;
constexpr float k_LostBeyond = 250;
const engine::Vector3 k_StationCentre{0, 0, 37};
} // namespace

void ThrownOffState::EnterState()
{
    isMoved = false;
    ShouldComeBack = false;
    isReturnedToPool = false;
    m_slowSeconds = 0;
    _ctx->Agent()->SetEnabled(false);
    _ctx->SetCharacterGrabbable(false);
    // Leaves the player's grab holder.
    _ctx->GetTransform().SetParent(nullptr, true);
    _ctx->Animator()->SetEnabled(false);
    _ctx->physicController->AddForceToRagdoll(_ctx->m_AppliedForceDirection, _ctx->m_AppliedForceAmount);
    _ctx->StartCustomCoroutine(ThrownOn());
    // Wagon contacts count from this flight on.
    _ctx->SetIsTriggeredWithTrain(false);
}

engine::Routine ThrownOffState::ThrownOn()
{
    // Holds back the rest test at first, when a body that was only just pushed could still read as
    // slow.
    co_await engine::WaitSeconds{k_RestTestDelay};
    isMoved = true;
}

void ThrownOffState::UpdateState()
{
    CheckSwitchState();
    if (!isReturnedToPool && !_ctx->IsInWagon() && IsOutOfStation())
    {
        _ctx->ReturnCharacterToNormal();
        LeaveStation();
        return;
    }
    if (isMoved && !_ctx->IsInWagon() && IsAtRest())
    {
        // Lets the comeback run once per flight; the switch itself waits for the next check.
        isMoved = false;
        ComeBackAfterThrow();
    }
}

bool ThrownOffState::IsAtRest()
{
    if (!_ctx->physicController->IsStopped())
    {
        m_slowSeconds = 0;
        return false;
    }
    // Only an unbroken slow spell counts: at 0.02 s a frame that is about 15 frames, and one fast
    // frame starts it again from zero.
    m_slowSeconds += engine::Time::DeltaTime();
    return m_slowSeconds >= k_RestSeconds;
}

bool ThrownOffState::IsOutOfStation() const
{
    const engine::RigidBody* body = _ctx->physicController->forceTargetRigidBody.Get();
    const engine::Vector3 p = body ? body->GetTransform().Position() : _ctx->GetTransform().Position();
    const float dx = p.x - k_StationCentre.x;
    const float dz = p.z - k_StationCentre.z;
    // Compares squared distances on the ground plane: a body at (200, 0, 237) is 200 off in both x
    // and z, and 80000 is more than 62500, so it is out.
    return p.y < k_LostBelowY || dx * dx + dz * dz > k_LostBeyond * k_LostBeyond;
}

void ThrownOffState::LeaveStation()
{
    // It leaves the station for good: nobody else would ever count it out.
    PopulationManager::DecreasePopulation.Invoke(_ctx.Get());
    // Keeps a later update from counting the same passenger out twice.
    isReturnedToPool = true;
    _ctx->DeactiveAndReturnToParent();
}

void ThrownOffState::ComeBackAfterThrow()
{
    _ctx->ReturnCharacterToNormal();
    if (!_ctx->Agent()->IsOnNavMesh()) return LeaveStation();
    // Walking turns to face this target on entry, then draws another one of its own.
    _ctx->SetTargetPosition(_ctx->GetRandomPosition());
    _ctx->Agent()->SetSpeed(_ctx->RunSpeed());
    _ctx->SetCharacterGrabbable(true);
    ShouldComeBack = true;
    _ctx->emotionFeedback->Angry();
}

void ThrownOffState::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    // Train contact is tested first, so a passenger that has also got up still goes to the train.
    if (_ctx->IsTriggeredWithTrain())
        SwitchState(_factory.InTrain());
    else if (ShouldComeBack)
        SwitchState(_factory.Walking());
    else if (isReturnedToPool)
        SwitchState(_factory.OnEscalator());
}

void ThrownOffState::ExitState()
{
    _ctx->SetIsThrown(false);
}

} // namespace game
