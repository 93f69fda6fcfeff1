#include "game/passengers/AISpawner.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PopulationManager.h"

namespace game
{

namespace
{
// Stored after every level start: the next visit starts fuller.
constexpr float k_SatisfactionAfterStart = 60;
constexpr float k_FullSatisfaction = 100;
} // namespace

void AISpawner::OnCreate()
{
    s_Instance.Reset(this);
}

void AISpawner::OnStart()
{
    GetInitialSatisfiety();
    SpawnPeopleBaesdOnSatisfiety(InitialSatisfiety);
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::GetInitialSatisfiety()
{
    InitialSatisfiety = SaveManager::Instance()->Satisfaction();
}

void AISpawner::SpawnPeopleBaesdOnSatisfiety(float staisfietyPercent)
{
    PopulationManager& population = *populationManager;
    const float share = (k_FullSatisfaction - staisfietyPercent) / k_FullSatisfaction;
    const int count = static_cast<int>(std::floor(share * static_cast<float>(population.maxPopulation)));
    for (int i = 0; i < count; ++i)
    {
        engine::SceneObject* obj = poolObject->getObject(true, parentObj.Get());
        auto* people = obj->GetComponent<CharacterStateMachine>();
        obj->GetTransform().SetPosition(people->GetRandomPosition());
        people->Init(people->_states->Waiting());
        PopulationManager::IncreasePopulation.Invoke(people);
        population.inGamePeople += 1;
    }
    SaveManager::Instance()->SetSatisfaction(k_SatisfactionAfterStart);
}

engine::Routine AISpawner::SpawnCharacterByInterval()
{
    CalculateSpawnrate();
    co_await engine::WaitSeconds{1.0f / spawnRate};
    SpawnNewCharacter();
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::CalculateSpawnrate()
{
    const float satisfaction = populationManager->GetSatisfyingValue();
    spawnRate = engine::Mathf::Clamp(maxSpawnRate * (k_FullSatisfaction - satisfaction) / k_FullSatisfaction,
                                     minSpawnRate, maxSpawnRate);
}

void AISpawner::SpawnNewCharacter()
{
    PopulationManager& population = *populationManager;
    // A full station, or an empty one, gets nobody new.
    if (population.inGamePeople >= population.maxPopulation) return;
    if (population.GetSatisfyingValue() >= k_FullSatisfaction) return;
    Esclator* esclator = SelectRandomEsclatorForSpawnCharactere();
    if (!esclator) return;
    engine::SceneObject* obj = poolObject->getObject(true, parentObj.Get());
    obj->GetTransform().SetPosition(esclator->spawnPoint->Position());
    auto* people = obj->GetComponent<CharacterStateMachine>();
    people->esclator.Reset(esclator);
    people->Init(people->_states->OnEsclator());
    population.inGamePeople += 1;
}

Esclator* AISpawner::SelectRandomEsclatorForSpawnCharactere() const
{
    if (esclators.empty()) return nullptr;
    return esclators[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(esclators.size())))]
        .Get();
}

void AISpawner::FirstSpawn()
{
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::Register(engine::Registry& r)
{
    r.Component<AISpawner>("AISpawner")
        .Field("esclators", &AISpawner::esclators)
        .Field("parentObj", &AISpawner::parentObj)
        .Field("populationManager", &AISpawner::populationManager)
        .Field("poolObject", &AISpawner::poolObject)
        .Field("minSpawnRate", &AISpawner::minSpawnRate)
        .Field("maxSpawnRate", &AISpawner::maxSpawnRate);
}

} // namespace game
