#pragma once
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
}

namespace game
{

class CharacterStateMachine;

// Counts the passengers in the station; satisfaction and the escalators' speed follow the count.
class PopulationManager : public engine::Component
{
public:
    // Arrived in the station and not yet counted into a train.
    std::vector<engine::Ref<CharacterStateMachine>> inMetroPopulation;
    float escalatorSpeed = 1.6f;
    // Run by the wagons once per passenger counted into a train.
    inline static engine::CallbackList<CharacterStateMachine*> DecreasePopulation;
    // Run once per passenger that arrives in the station.
    inline static engine::CallbackList<CharacterStateMachine*> IncreasePopulation;
    int maxPopulation = 0;
    // In play, riders included; caps spawning.
    int inGamePeople = 0;

    void AddPopulation(CharacterStateMachine* people);
    void RemovePopulation(CharacterStateMachine* ai);
    void UpdateEscalatorSpeed();
    // 100 for an empty station, 0 at capacity, below 0 beyond it.
    float GetSatisfyingValue() const;
    bool MaximumPopulationReached() const;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::CallbackList<CharacterStateMachine*>::Id m_decreaseId = 0;
    engine::CallbackList<CharacterStateMachine*>::Id m_increaseId = 0;
};

} // namespace game
