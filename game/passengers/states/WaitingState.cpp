/*
 * Keeps a passenger standing for one to four seconds and then sends it walking. Entry stops the
 * agent, draws the chance of noticing a train and starts a routine that waits and then sets
 * ismoving, which the check polled by each update reads. A grab, a throw or a train can end the
 * visit sooner.
 */
#include "game/passengers/states/WaitingState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"
#include "game/level/GameManager.h"
#include "game/passengers/CharacterSpeakManager.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
constexpr float k_SpeakChance = 0.1f;
// Whole seconds in [1, 4].
constexpr int k_MinWaitSeconds = 1;
constexpr int k_MaxWaitSecondsExclusive = 5;
constexpr float k_WonderThreshold = 0.85f;
} // namespace

void WaitingState::EnterState()
{
    _ctx->StopAgent(true);
    // About 15 visits in 100 draw above 0.85. A new draw in every update would make nearly
    // everyone notice a train that stays a while.
    wonderChance = engine::Random::Range(0.0f, 1.0f);
    ismoving = false;
    engine::Animator& animator = *_ctx->Animator();
    animator.SetBool("Run", false);
    animator.SetBool("Walk", false);
    animator.SetBool("Idle", true);
    m_selectNewTarget = _ctx->StartCustomCoroutine(SelectNewTarget());
}

engine::Routine WaitingState::SelectNewTarget()
{
    if (engine::Random::Range(0.0f, 1.0f) < k_SpeakChance) _ctx->speakManager->PlayRandomSpeak();
    const int seconds = engine::Random::Range(k_MinWaitSeconds, k_MaxWaitSecondsExclusive);
    co_await engine::WaitSeconds{static_cast<float>(seconds)};
    // A held passenger must not have its agent switched on again; the check takes it to idle.
    if (_ctx->IsGrabbed()) co_return;
    engine::NavAgent& agent = *_ctx->Agent();
    agent.SetEnabled(true);
    // Replaces a run speed left from before, so that Walking picks the walk animation.
    agent.SetSpeed(_ctx->WalkSpeed());
    // The next "Walking" visit picks the destination.
    _ctx->StopAgent(false);
    ismoving = true;
}

void WaitingState::UpdateState()
{
    CheckSwitchState();
}

void WaitingState::CheckSwitchState()
{
    CharacterBaseState::CheckSwitchState();
    if (_ctx->IsGrabbed())
        SwitchState(_factory.Idle());
    else if (ismoving)
        SwitchState(_factory.Walking());
    else if (_ctx->IsThrown())
        SwitchState(_factory.Throw());
    else if (GameManager::Instance()->isTrainInStation && wonderChance > k_WonderThreshold)
        SwitchState(_factory.Wonder());
}

void WaitingState::ExitState()
{
    // A visit cut short would otherwise leave the routine to restart the agent during another
    // state.
    _ctx->StopCustomCoroutine(m_selectNewTarget);
    _ctx->Animator()->SetBool("Idle", false);
}

} // namespace game
