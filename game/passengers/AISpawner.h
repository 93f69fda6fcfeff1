#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{
class Registry;
class Transform;
} // namespace engine

namespace game
{

class Escalator;
class PoolObjectDef;
class PopulationManager;

// Fills the station: a batch of waiting passengers at level start, then one rider at a time down a
// random escalator, faster as the platform fills.
class AISpawner : public engine::Component
{
public:
    // The live spawner; the latest one created takes the slot.
    static AISpawner* Instance() { return s_Instance.Get(); }

    // The unlock flow appends to it.
    std::vector<engine::Ref<Escalator>> escalators;
    engine::Ref<engine::Transform> parentObj;
    engine::Ref<PopulationManager> populationManager;
    engine::Ref<PoolObjectDef> poolObject;
    // Passengers per second; recomputed before every wait.
    float spawnRate = 2;
    float minSpawnRate = 0;
    float maxSpawnRate = 0;
    // The stored satisfaction read at level start.
    float InitialSatisfaction = 100;

    void GetInitialSatisfaction();
    void SpawnPeopleBasedOnSatisfaction(float satisfactionPercent);
    engine::Routine SpawnCharacterByInterval();
    void CalculateSpawnrate();
    void SpawnNewCharacter();
    // None while the list is empty.
    Escalator* SelectRandomEscalatorForSpawnCharacter() const;
    // Adds one more independent chain of spawning; meant for a binding in scene data.
    void FirstSpawn();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    inline static engine::Ref<AISpawner> s_Instance;
};

} // namespace game
