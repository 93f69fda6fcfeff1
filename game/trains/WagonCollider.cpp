/*
 * Tracks a wagon's boarders in two lists: the train's list of everyone aboard and this wagon's
 * list of those not scored yet. Boarding adds to both, and a delayed burst scores the pending ones
 * as one group and clears only the wagon's list, so they stay aboard. Leaving the trigger early
 * takes a passenger off both lists, and EmptyWagon sends everyone on the train's list back at the
 * end of the ride.
 */
#include "game/trains/WagonCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleBurst.h"
#include "game/framework/ScoreEvent.h"
#include "game/framework/TutorialEvent.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/PopulationManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/TutorialPanelHook.h"

namespace game
{

namespace
{
constexpr float k_ScoreDelay = 0.3f;
constexpr float k_EffectRest = 1;
const engine::Vector3 k_ScoreLift{0, 6, 0};
// Boarders that make the tutorial train leave.
constexpr int k_TutorialBoarders = 3;

using People = std::vector<engine::Ref<CharacterStateMachine>>;

// Matches by address and removes at most one entry. The order of the rest is kept, which
// GetInWagonPeoplePosition needs to find the latest boarder at the back.
bool RemoveFirst(People& list, const CharacterStateMachine* p)
{
    auto it = std::find_if(list.begin(), list.end(), [p](const auto& r) { return r.Get() == p; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
} // namespace

void WagonCollider::AddPeopleToWagon(CharacterStateMachine* aICharacters)
{
    train->peopleInWagon.emplace_back(aICharacters);
    m_InWagonPeopleList.emplace_back(aICharacters);
}

void WagonCollider::OnTriggerExit(engine::Collider& other)
{
    if (!other.CompareTag("People") || !train) return;
    // Exits also come when the train switches its triggers off or a boarder goes back to the pool.
    const auto* own = GetComponent<engine::Collider>();
    if (own && !own->Enabled()) return;
    // The passenger's sensor is a child of its body.
    auto* people = other.GetComponentInParent<CharacterStateMachine>();
    if (!people || !people->GetObject().ActiveInHierarchy()) return;
    // The train's list decides who was aboard: a passenger that only brushed the trigger, or a
    // second exit of the same one, ends here.
    if (!RemoveFirst(train->peopleInWagon, people)) return;
    // Fell out before its burst: it never counts, and leaves the station like a scored one.
    if (RemoveFirst(m_InWagonPeopleList, people)) PopulationManager::DecreasePopulation.Invoke(people);
    people->SetIsInWagon(false);
    people->DeactiveAndReturnToParent();
}

// One burst at a time: calls during its 1.3 s (0.3 + 1) are dropped. Whoever boards in the first
// 0.3 s is still scored by the running burst; later boarders stay pending for the next one.
void WagonCollider::PlayOnTrainJuicyEffect()
{
    if (isEffectPlaying) return;
    StartRoutine(PlayJuicyEffect());
    isEffectPlaying = true;
}

engine::Routine WagonCollider::PlayJuicyEffect()
{
    if (particle)
    {
        particle->GetTransform().SetPosition(GetTransform().Position());
        particle->Play();
    }
    co_await engine::WaitSeconds{k_ScoreDelay};
    // Checked after the delay, since a boarder may have fallen out meanwhile; with nobody left on
    // the train nothing is scored.
    if (PeopleCountInWagon() > 0) OnPlayerEnteredTotrain();
    co_await engine::WaitSeconds{k_EffectRest};
    isEffectPlaying = false;
}

void WagonCollider::OnPlayerEnteredTotrain()
{
    for (auto& people : m_InWagonPeopleList)
        PopulationManager::DecreasePopulation.Invoke(people.Get());
    const int count = static_cast<int>(m_InWagonPeopleList.size());
    if (m_ScoreEvent)
    {
        // The event carries its data in its own fields, so both are filled in before Raise.
        m_ScoreEvent->Count = count;
        m_ScoreEvent->position = GetInWagonPeoplePosition() + k_ScoreLift;
        m_ScoreEvent->Raise();
    }
    if (trainTutorialEvent) CountTutorialBoarders(count);
    // Cleared last, as the steps above read the list. It keeps anyone from being scored twice:
    // after a burst of 2, one more boarder makes the next count 1, not 3.
    m_InWagonPeopleList.clear();
}

int WagonCollider::PeopleCountInWagon() const
{
    return train ? static_cast<int>(train->peopleInWagon.size()) : 0;
}

// Prefers the latest boarder, then the wagonpos marker, then the wagon itself, so a score has a
// place even with nobody aboard.
engine::Vector3 WagonCollider::GetInWagonPeoplePosition() const
{
    if (train && !train->peopleInWagon.empty())
        if (auto* last = train->peopleInWagon.back().Get()) return last->GetTransform().Position();
    return wagonpos ? wagonpos->Position() : GetTransform().Position();
}

void WagonCollider::EmptyWagon()
{
    if (!train) return;
    auto& aboard = train->peopleInWagon;
    for (std::size_t i = 0; i < aboard.size(); ++i)
    {
        CharacterStateMachine* people = aboard[i].Get();
        // A passenger that no longer exists is skipped; its entry goes with the clear below.
        if (!people) continue;
        people->SetIsInWagon(false);
        people->DeactiveAndReturnToParent();
    }
    aboard.clear();
}

void WagonCollider::CountTutorialBoarders(int count)
{
    // The total lives in the event and carries over between bursts: 2 and then 2 give 4, so the
    // second burst passes the limit.
    trainTutorialEvent->Count += count;
    TutorialPanelHook::HideTutorialPanel();
    // At three or more: groups of two and two must end the tutorial too.
    if (trainTutorialEvent->Count < k_TutorialBoarders) return;
    trainTutorialEvent->Raise();
    if (auto* owner = GetComponentInParent<TrainController>())
        if (owner->trainDoor) owner->trainDoor->Close();
}

void WagonCollider::Register(engine::Registry& r)
{
    r.Component<WagonCollider>("WagonCollider")
        .Field("wagonpos", &WagonCollider::wagonpos)
        .Field("particle", &WagonCollider::particle)
        .Field("m_ScoreEvent", &WagonCollider::m_ScoreEvent)
        .Field("trainTutorialEvent", &WagonCollider::trainTutorialEvent);
}

} // namespace game
