/*
 * Keeps the station populated from two sources that share one count, inGamePeople in the
 * population manager. At start the stored satisfaction sets the size of a waiting batch, and the
 * stored value is then replaced for the next visit. After that a routine waits, tries to place one
 * escalator rider and starts itself again, with the live satisfaction setting the length of each
 * wait. Passengers come from the pool and get a position first, then an initial state.
 */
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

// The batch never exceeds the station, whatever satisfaction it is given (NaN places nobody).
int LevelStartCount(float satisfactionPercent, int maxPopulation)
{
    // Satisfaction 75 with room for 30 gives 0.25 * 30 = 7.5, floored to 7; above 100 the share
    // turns negative and nobody is placed.
    const float share = (k_FullSatisfaction - satisfactionPercent) / k_FullSatisfaction;
    const float count = std::floor(share * static_cast<float>(maxPopulation));
    // Written as a negation because NaN fails every ordered comparison and so returns here too;
    // count <= 0 would let it through to the cast.
    if (!(count > 0)) return 0;
    // Capped while still a float, as converting a float too large for int is undefined.
    return count >= static_cast<float>(maxPopulation) ? maxPopulation : static_cast<int>(count);
}
} // namespace

void AISpawner::OnCreate()
{
    s_Instance.Reset(this);
}

void AISpawner::OnStart()
{
    GetInitialSatisfaction();
    // Uses the value read above, before this call overwrites the stored one.
    SpawnPeopleBasedOnSatisfaction(InitialSatisfaction);
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::GetInitialSatisfaction()
{
    // A station without a progress store plays as a fresh install.
    const SaveManager* save = SaveManager::Instance();
    InitialSatisfaction = save ? save->Satisfaction() : SaveManager::k_DefaultSatisfaction;
}

void AISpawner::SpawnPeopleBasedOnSatisfaction(float satisfactionPercent)
{
    PopulationManager& population = *populationManager;
    const int count = LevelStartCount(satisfactionPercent, population.maxPopulation);
    for (int i = 0; i < count; ++i)
    {
        engine::SceneObject* obj = poolObject->getObject(true, parentObj.Get());
        auto* people = obj->GetComponent<CharacterStateMachine>();
        obj->GetTransform().SetPosition(people->GetRandomPosition());
        people->Init(people->_states->Waiting());
        PopulationManager::IncreasePopulation.Invoke(people);
        population.inGamePeople += 1;
    }
    if (SaveManager* save = SaveManager::Instance()) save->SetSatisfaction(k_SatisfactionAfterStart);
}

engine::Routine AISpawner::SpawnCharacterByInterval()
{
    CalculateSpawnrate();
    // spawnRate is a divisor, so it must stay above zero; minSpawnRate is its floor.
    co_await engine::WaitSeconds{1.0f / spawnRate};
    SpawnNewCharacter();
    // The chain goes on even when nobody was placed, so a full station is tried again after the
    // next wait.
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::CalculateSpawnrate()
{
    const float satisfaction = populationManager->GetSatisfyingValue();
    // With maxSpawnRate 2, satisfaction 75 gives 0.5 per second, a wait of two seconds, unless
    // minSpawnRate is higher.
    spawnRate = engine::Mathf::Clamp(maxSpawnRate * (k_FullSatisfaction - satisfaction) / k_FullSatisfaction,
                                     minSpawnRate, maxSpawnRate);
}

void AISpawner::SpawnNewCharacter()
{
    PopulationManager& population = *populationManager;
    // A full station, or an empty one, gets nobody new.
    if (population.inGamePeople >= population.maxPopulation) return;
    // Nobody riding either: without a first arrival the station would stay empty for good.
    if (population.GetSatisfyingValue() >= k_FullSatisfaction && population.inGamePeople > 0) return;
    Escalator* escalator = SelectRandomEscalatorForSpawnCharacter();
    if (!escalator) return;
    engine::SceneObject* obj = poolObject->getObject(true, parentObj.Get());
    obj->GetTransform().SetPosition(escalator->spawnPoint->Position());
    auto* people = obj->GetComponent<CharacterStateMachine>();
    // Must be set before Init, which reads the escalator's rotation and end point for this state.
    people->escalator.Reset(escalator);
    people->Init(people->_states->OnEscalator());
    population.inGamePeople += 1;
}

Escalator* AISpawner::SelectRandomEscalatorForSpawnCharacter() const
{
    if (escalators.empty()) return nullptr;
    // Range has to exclude its upper bound here, or the index could equal the size.
    return escalators[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(escalators.size())))]
        .Get();
}

void AISpawner::FirstSpawn()
{
    StartRoutine(SpawnCharacterByInterval());
}

void AISpawner::Register(engine::Registry& r)
{
    r.Component<AISpawner>("AISpawner")
        .Field("escalators", &AISpawner::escalators)
        .Field("parentObj", &AISpawner::parentObj)
        .Field("populationManager", &AISpawner::populationManager).Required()
        .Field("poolObject", &AISpawner::poolObject).Required()
        .Field("minSpawnRate", &AISpawner::minSpawnRate).Range(0.001, 1000)
        .Field("maxSpawnRate", &AISpawner::maxSpawnRate).Range(0.001, 1000);
}

} // namespace game
