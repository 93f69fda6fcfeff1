/*
 * Contributes crowd figures to each report sample. One part reads the population through the
 * spawner, the other walks the loaded scenes and tallies passengers by state. Both gather their
 * data afresh for each sample and keep nothing between samples.
 */
#include "game/passengers/PassengerReport.h"

#include <map>
#include <string>
#include <vector>

#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PopulationManager.h"

namespace game
{

namespace
{

void AddPopulationFields(engine::ReportValue& sample)
{
    const AISpawner* spawner = AISpawner::Instance();
    const PopulationManager* population = spawner ? spawner->populationManager.Get() : nullptr;
    // Without a spawner or a population manager these keys are left out of the sample rather than
    // written as zero.
    if (!population) return;
    sample.Set("population", static_cast<int>(population->inMetroPopulation.size()));
    sample.Set("inGamePeople", population->inGamePeople);
    sample.Set("maxPopulation", population->maxPopulation);
    sample.Set("satisfaction", population->GetSatisfyingValue());
    sample.Set("spawnRate", spawner->spawnRate);
    // What the riders ride at: the escalators take the population's value only on arrivals.
    float escalatorSpeed = population->escalatorSpeed;
    // The first escalator present speaks for all. If ten passengers are listed at an arrival, the
    // broadcast speed is 2.72; after one leaves, the population computes 2.648, but the report
    // still gives 2.72.
    for (const auto& escalator : spawner->escalators)
        if (escalator)
        {
            escalatorSpeed = escalator->speed;
            break;
        }
    sample.Set("escalatorSpeed", escalatorSpeed);
}

// Appends raw pointers, meant to be used at once within the same sample and not stored.
void ActivePassengers(std::vector<const CharacterStateMachine*>& out)
{
    engine::SceneManager::Current().ForEachLoadedScene(
        [&out](engine::Scene& scene)
        {
            for (const auto& obj : scene.Objects())
            {
                // Inactive objects and those being destroyed are passed over, so they appear in
                // neither the counts nor the positions.
                if (obj->IsDestroying() || !obj->ActiveInHierarchy()) continue;
                if (const auto* people = obj->GetComponent<CharacterStateMachine>()) out.push_back(people);
            }
        });
}

void AddPassengerFields(engine::ReportValue& sample)
{
    std::vector<const CharacterStateMachine*> passengers;
    ActivePassengers(passengers);
    std::map<std::string, int> counts;
    engine::ReportValue positions = engine::ReportValue::List();
    for (const CharacterStateMachine* people : passengers)
    {
        const std::string_view key = people->_states ? people->_states->KeyOf(people->CurrentState()) : "";
        // A passenger with no factory, or whose state yields an empty key, is counted under
        // "none", so the counts add up to the number of positions.
        ++counts[key.empty() ? std::string("none") : std::string(key)];
        const engine::Vector3 p = people->GetTransform().Position();
        engine::ReportValue xyz = engine::ReportValue::List();
        xyz.Push(p.x);
        xyz.Push(p.y);
        xyz.Push(p.z);
        positions.Push(std::move(xyz));
    }
    engine::ReportValue states = engine::ReportValue::Object();
    for (const auto& [key, count] : counts)
        states.Set(key, count);
    sample.Set("states", std::move(states));
    sample.Set("positions", std::move(positions));
}

} // namespace

void AddPassengerReportFields()
{
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            AddPopulationFields(sample);
            AddPassengerFields(sample);
        });
}

} // namespace game
