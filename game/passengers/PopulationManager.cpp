/*
 * Tracks arrivals and departures through two shared callback lists and derives escalator speed and
 * satisfaction from the number listed. An arrival recomputes the speed and broadcasts it, while a
 * departure only recomputes it. The spawning cap uses the separate inGamePeople count.
 */
#include "game/passengers/PopulationManager.h"

#include <algorithm>

#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/Escalator.h"

namespace game
{

namespace
{
constexpr float k_BaseEscalatorSpeed = 2;
constexpr float k_EscalatorSpeedPerPassenger = 0.072f;
constexpr float k_MinEscalatorSpeed = 1.6f;
constexpr float k_MaxEscalatorSpeed = 7;
} // namespace

void PopulationManager::OnEnable()
{
    // The callbacks capture this object, so OnDisable has to remove them by the ids kept here.
    m_decreaseId = DecreasePopulation.Add(this, [this](CharacterStateMachine* ai) { RemovePopulation(ai); });
    m_increaseId =
        IncreasePopulation.Add(this, [this](CharacterStateMachine* people) { AddPopulation(people); });
}

void PopulationManager::OnDisable()
{
    DecreasePopulation.Remove(m_decreaseId);
    IncreasePopulation.Remove(m_increaseId);
}

void PopulationManager::AddPopulation(CharacterStateMachine* people)
{
    inMetroPopulation.emplace_back(people);
    // Runs after the newcomer is listed, so the broadcast speed includes them: the first arrival
    // gives 2.072.
    UpdateEscalatorSpeed();
    Escalator::updateSpeed.Invoke(escalatorSpeed);
}

void PopulationManager::RemovePopulation(CharacterStateMachine* ai)
{
    const auto it = std::find_if(inMetroPopulation.begin(), inMetroPopulation.end(),
                                 [ai](const engine::Ref<CharacterStateMachine>& p) { return p.Get() == ai; });
    // Erases one entry at most; a passenger not found leaves the list as it was.
    if (it != inMetroPopulation.end()) inMetroPopulation.erase(it);
    UpdateEscalatorSpeed();
    // The escalators keep their speed until the next arrival.
    inGamePeople -= 1;
}

void PopulationManager::UpdateEscalatorSpeed()
{
    const float listed = static_cast<float>(inMetroPopulation.size());
    // Speed grows by 0.072 per listed passenger: 69 give 6.968, and from 70 on the cap of 7 holds.
    escalatorSpeed = engine::Mathf::Clamp(k_BaseEscalatorSpeed + k_EscalatorSpeedPerPassenger * listed,
                                          k_MinEscalatorSpeed, k_MaxEscalatorSpeed);
}

float PopulationManager::GetSatisfyingValue() const
{
    const float max = static_cast<float>(maxPopulation);
    // With a maximum of 200, 50 listed give 75 and 240 give -20. The maximum must not be zero, as
    // it is the divisor.
    return (max - static_cast<float>(inMetroPopulation.size())) / max * 100.0f;
}

bool PopulationManager::MaximumPopulationReached() const
{
    return inGamePeople >= maxPopulation;
}

void PopulationManager::Register(engine::Registry& r)
{
    r.Component<PopulationManager>("PopulationManager")
        .Field("inMetroPopulation", &PopulationManager::inMetroPopulation)
        .Field("maxPopulation", &PopulationManager::maxPopulation).Range(1, 2000)
        .Field("inGamePeople", &PopulationManager::inGamePeople).Range(0, 2000);
}

} // namespace game
