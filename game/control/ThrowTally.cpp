#include "game/control/ThrowTally.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/level/GameManager.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/trains/TrainController.h"

namespace game
{

namespace
{
bool Listed(const std::vector<engine::Ref<CharacterStateMachine>>& list, const CharacterStateMachine* people)
{
    return std::any_of(list.begin(), list.end(),
                       [people](const engine::Ref<CharacterStateMachine>& r) { return r.Get() == people; });
}
} // namespace

ThrowTally& ThrowTally::Current()
{
    return engine::Runtime::Current().Module<ThrowTally>();
}

void ThrowTally::RecordThrow(const std::vector<engine::Ref<CharacterStateMachine>>& group)
{
    ++m_throws;
    for (const auto& member : group)
    {
        if (!member) continue;
        ++m_flung;
        // Flung again before the last flight settled: one flight to follow.
        if (!Listed(m_inFlight, member.Get())) m_inFlight.push_back(member);
    }
}

void ThrowTally::OnStage(engine::FrameStage stage, float dt)
{
    (void)dt;
    if (stage != engine::FrameStage::Update) return;
    FollowFlights();
    CountBoardings();
}

void ThrowTally::FollowFlights()
{
    std::erase_if(m_inFlight,
                  [this](const engine::Ref<CharacterStateMachine>& r) { return Settle(r.Get()); });
}

bool ThrowTally::Settle(const CharacterStateMachine* people)
{
    if (!people || !people->GetObject().ActiveInHierarchy()) return true;
    if (people->IsInWagon())
    {
        ++m_flungBoarded;
        return true;
    }
    // The flight state clears the flag when it ends without boarding.
    return !people->IsThrown();
}

void ThrowTally::CountBoardings()
{
    // Leaving: the train reached the end of the line and gave its riders back.
    std::erase_if(m_aboard, [](const engine::Ref<CharacterStateMachine>& r)
                  { return !r || !r->GetObject().ActiveInHierarchy() || !r->IsInWagon(); });
    // Wagons take boarders only while their doors are open, which is only at the platform.
    const GameManager* gm = GameManager::Instance();
    const TrainController* train = gm ? gm->OnStationTrain() : nullptr;
    if (!train) return;
    for (const auto& r : train->peopleInWagon)
    {
        CharacterStateMachine* people = r.Get();
        if (!people || !people->IsInWagon() || Listed(m_aboard, people)) continue;
        ++m_boarded;
        m_aboard.emplace_back(people);
    }
}

} // namespace game
