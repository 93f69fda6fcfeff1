#pragma once
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/trains/SpawnMode.h"

namespace engine
{
class Registry;
}

namespace game
{

class TrainController;
class TrainData;

// Owns a station's trains: creates them once, parks them, and sends one at a time into the station.
class TrainSpawner : public engine::Component
{
public:
    // The live spawner; null once it is destroyed.
    static TrainSpawner* Instance() { return s_Instance.Get(); }

    // Replaced before the first frame by the stored count.
    int m_NumberOfTrains = 1;
    float minDestinationX = -4;
    float maxDestinationX = 4;
    float m_EndDestinationX = -90;
    engine::Ref<engine::ObjectTemplate> trainPrefab;
    // Raised by a train that reached the end of the line after leaving.
    inline static engine::CallbackList<> OnTrainLeaveStation;
    std::vector<engine::Ref<TrainController>> unUsedTrains;
    std::vector<engine::Ref<TrainController>> usingTrains;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<TrainData>> trainsData;
    bool stopSpawn = false;
    SpawnMode spawnMode = SpawnMode::Normal;

    void InstantiateTrains();
    engine::Routine StartFirstSpawn();
    void RunNewTrain();
    TrainController* SelectRandomTrainFromUnusedTrains();
    void AddToUsingTrainList(TrainController* usingTrain);
    void AddtoUnusedList(TrainController* train);
    void SpawnNewTrain(TrainController* train);
    void AddNewTrain();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // How many trains the scene can hold: one spawn point and one data asset each.
    int SlotCount() const;
    int ClampedTrainCount(int stored) const;
    TrainController* CreateTrainAt(int slot);
    void Dispatch();

    inline static engine::Ref<TrainSpawner> s_Instance;
    engine::CallbackList<>::Id m_leaveHandler = 0;
};

} // namespace game
