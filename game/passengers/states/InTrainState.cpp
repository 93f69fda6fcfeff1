/*
 * Settles a passenger who has landed in a wagon: physics and navigation go off, the animator comes
 * on and the cheer plays. The state then waits for the wagon flag to be cleared from outside.
 */
#include "game/passengers/states/InTrainState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/EmotionManager.h"

namespace game
{

void InTrainState::EnterState()
{
    _ctx->SetIsInWagon(true);
    _ctx->AddCharacterToWagonList();
    _ctx->Agent()->SetEnabled(false);
    AiPhysicController& body = *_ctx->physicController;
    body.ActiveRagdollPhysic(false);
    // Stands where the body came down, at the wagon's floor height.
    const engine::Vector3 landed = body.forceTargetRigidBody->GetTransform().Position();
    // Body at (3, 0.4, 8) and a train height of 1.2 put the passenger at (3, 1.2, 8).
    _ctx->GetTransform().SetPosition({landed.x, _ctx->InTrainPosition().y, landed.z});
    _ctx->Animator()->SetEnabled(true);
    _ctx->Animator()->SetTrigger("Cheer");
    _ctx->SetActiveTrail(false);
    _ctx->emotionFeedback->Happy();
}

void InTrainState::UpdateState()
{
    CheckSwitchState();
}

void InTrainState::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (!_ctx->IsInWagon()) SwitchState(_factory.OnEscalator());
}

// Nothing is undone on leaving, so the agent is still disabled when the next state begins.
void InTrainState::ExitState() {}

} // namespace game
