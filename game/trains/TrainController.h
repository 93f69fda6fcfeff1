#pragma once
#include <array>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trains/LightStatus.h"
#include "game/trains/SpawnMode.h"

namespace engine
{
class Collider;
class Registry;
class SceneObject;
} // namespace engine

namespace game
{

class CharacterStateMachine;
class TrainData;
class TrainDoorController;
class TrainLight;
class TrainSpawner;
class WagonCollider;

// One train: runs in, stops, cycles its lights (doors open on green, close on red), leaves, and at
// the end of the line hands over to the next train and sends its passengers back to the pool.
class TrainController : public engine::Component
{
public:
    float movingDelay = 0;
    float m_TrainSpeed = 0;
    engine::Ref<TrainSpawner> trainSpawner;
    float destinationXpos = 0;
    engine::Ref<TrainData> trainData;
    engine::Ref<TrainDoorController> trainDoor;
    LightStatus currentLightStatus = LightStatus::Off;
    // Green, yellow, red.
    std::array<engine::Ref<TrainLight>, 3> trainLights;
    float lightDuration = 0;
    // Green, yellow, red durations of trainData.
    std::array<float, 3> lightsDurations{};
    std::vector<engine::Ref<WagonCollider>> wagons;
    engine::Ref<engine::Collider> wagonTriggerCollider;
    // Everyone aboard the whole train, in boarding order.
    std::vector<engine::Ref<CharacterStateMachine>> peopleInWagon;
    engine::Ref<engine::SceneObject> trainFrontCollider;
    engine::CallbackList<> onReceiveToDestination;

    void InitTrain(TrainSpawner* spawner);
    void SetMovingData(SpawnMode trainMode);
    void SetTrainData(TrainData* _data);
    engine::Routine StartMovingByDelay();
    void Move(float destPos);
    void OnReceiveToStation();
    engine::Routine ChangeLightColor();
    void UpdateLightStatus();
    void OpenTrainsDoor();
    void CloseTrainDoors();
    void ExitFromStation();
    void OnExitFromStation();
    void HidePeopleInWagon();

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;

private:
    enum class Arrival
    {
        Station,
        EndOfLine
    };
    void AddArrivalHandler(Arrival which);
    void RemoveArrivalHandler(Arrival which);
    // The train's boarding trigger and each wagon's own, switched together.
    void SwitchBoardingTriggers(bool on);

    // Ids of the arrival handlers added, newest last, so a removal drops the latest one.
    std::vector<engine::CallbackList<>::Id> m_stationHandlers;
    std::vector<engine::CallbackList<>::Id> m_endOfLineHandlers;
};

} // namespace game
