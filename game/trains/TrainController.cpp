/*
 * Drives one train through a run as a chain of delayed steps. InitTrain picks delay, target and
 * speed for the mode, and the tween started by Move ends in onReceiveToDestination, whose handlers
 * decide what an arrival means. In Normal mode the station handler starts the lamp cycle;
 * ExitFromStation later adds the end-of-line handler and moves again. In RainMode the end-of-line
 * handler is there from the start, so the train runs through. A handler must be added before the
 * move it belongs to finishes.
 */
#include "game/trains/TrainController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/level/GameManager.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/TrainLight.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/WagonCollider.h"

namespace game
{

void TrainController::OnStart()
{
    trainSpawner = TrainSpawner::Instance();
    // A train holds an arrival handler of each kind at a time; room for a spare of each, made
    // now rather than at the first departure.
    m_stationHandlers.reserve(2);
    m_endOfLineHandlers.reserve(2);
    onReceiveToDestination.Reserve(4);
    // Copied once, so trainData has to be set before OnStart; the speeds are read anew for each
    // run. Without data all three durations stay 0.
    if (trainData)
        lightsDurations = {trainData->greenLightDuration, trainData->yellowLightDuration,
                           trainData->redLightDuration};
    for (auto& light : trainLights)
        if (light) light->train = this;
    for (auto& wagon : wagons)
        if (wagon) wagon->train = this;
}

void TrainController::InitTrain(TrainSpawner* spawner)
{
    // Only a train dispatched before its first frame lacks its spawner; the caller is that spawner.
    if (!trainSpawner) trainSpawner = spawner;
    // Off before the mode is applied, because RainMode switches the triggers on again. The routine
    // comes last, since it uses the delay and target that SetMovingData fills in.
    SwitchBoardingTriggers(false);
    SetMovingData(trainSpawner->spawnMode);
    StartRoutine(StartMovingByDelay());
}

// Needs trainSpawner and trainData to be set. The speed chosen here also serves the way out of the
// station.
void TrainController::SetMovingData(SpawnMode trainMode)
{
    switch (trainMode)
    {
    case SpawnMode::Normal:
        movingDelay = engine::Random::Range(0.0f, 1.0f);
        destinationXpos = engine::Random::Range(trainSpawner->minDestinationX, trainSpawner->maxDestinationX);
        AddArrivalHandler(Arrival::Station);
        m_TrainSpeed = trainData->m_NormalSpeed;
        break;
    // With no station handler there is no lamp cycle to open the doors, so doors and boarding
    // triggers are opened for the whole run.
    case SpawnMode::RainMode:
        movingDelay = 0;
        destinationXpos = trainSpawner->m_EndDestinationX;
        AddArrivalHandler(Arrival::EndOfLine);
        if (trainDoor) trainDoor->QuickOpenDoor();
        SwitchBoardingTriggers(true);
        m_TrainSpeed = trainData->m_RainModeSpeed;
        break;
    }
}

void TrainController::SetTrainData(TrainData* _data)
{
    trainData = _data;
}

engine::Routine TrainController::StartMovingByDelay()
{
    co_await engine::WaitSeconds{movingDelay};
    Move(destinationXpos);
}

void TrainController::Move(float destPos)
{
    if (trainFrontCollider) trainFrontCollider->SetActive(true);
    engine::Transform& t = GetTransform();
    // Deriving the time from the distance keeps the speed equal for any target: at speed 20, x 80
    // to 0 takes 4 s and 0 to -90 takes 4.5 s.
    const float duration = std::abs(t.Position().x - destPos) / m_TrainSpeed;
    engine::Tween::MoveX(t, destPos, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [self = engine::Ref<TrainController>(this)]
            {
                // The train may be destroyed while the tween is pending, so the Ref is tested
                // first.
                if (self) self->onReceiveToDestination.Invoke();
            });
}

void TrainController::OnReceiveToStation()
{
    // Zero brings the first lamp on without a set wait; UpdateLightStatus puts in the real
    // durations from there.
    lightDuration = 0;
    StartRoutine(ChangeLightColor());
    // Left in place, this handler would start the lamp cycle again at the end of the line, which
    // invokes the same callback list.
    RemoveArrivalHandler(Arrival::Station);
    if (GameManager* gm = GameManager::Instance()) gm->SetOnStationTrain(this);
    if (trainFrontCollider) trainFrontCollider->SetActive(false);
}

engine::Routine TrainController::ChangeLightColor()
{
    co_await engine::WaitSeconds{lightDuration};
    UpdateLightStatus();
}

// One step of the lamp cycle, with the status as counter. From Off as 0, n = 1 lights lamp 0, n =
// 2 swaps lamp 0 for lamp 1, n = 3 swaps lamp 1 for lamp 2, and n = 4 darkens them all and starts
// no further wait.
void TrainController::UpdateLightStatus()
{
    const int n = static_cast<int>(currentLightStatus) + 1;
    if (n >= 4)
    {
        for (auto& light : trainLights)
            if (light) light->TurnOff();
        currentLightStatus = LightStatus::Off;
        return;
    }
    // At n = 1 there is no previous lamp: max(-1, 0) picks lamp 0 itself, so turning off has to
    // come before turning on.
    if (auto& previous = trainLights[std::max(n - 2, 0)]) previous->TurnOff();
    if (auto& next = trainLights[n - 1]) next->TurnOn();
    // Set before the routine starts, as ChangeLightColor takes its wait from this member.
    lightDuration = lightsDurations[n - 1];
    StartRoutine(ChangeLightColor());
    currentLightStatus = static_cast<LightStatus>(n);
}

void TrainController::OpenTrainsDoor()
{
    if (trainDoor) trainDoor->Open();
    SwitchBoardingTriggers(true);
    if (GameManager* gm = GameManager::Instance()) gm->isTrainInStation = true;
}

void TrainController::CloseTrainDoors()
{
    // Closing is also what sends the train off: the door controller calls ExitFromStation once its
    // first right leaf has shut.
    if (trainDoor) trainDoor->Close();
}

void TrainController::ExitFromStation()
{
    AddArrivalHandler(Arrival::EndOfLine);
    if (TrainSpawner* spawner = TrainSpawner::Instance()) Move(spawner->m_EndDestinationX);
    if (GameManager* gm = GameManager::Instance()) gm->SetOnStationTrain(nullptr);
}

void TrainController::OnExitFromStation()
{
    // Raised while this train is still listed as in use, so the spawner picks a parked one if
    // there is any. With none parked it takes the front of usingTrains, which can be this very
    // train.
    if (TrainSpawner::OnTrainLeaveStation.Count() > 0) TrainSpawner::OnTrainLeaveStation.Invoke();
    if (trainSpawner) trainSpawner->AddtoUnusedList(this);
    if (GameManager* gm = GameManager::Instance()) gm->isTrainInStation = false;
    HidePeopleInWagon();
    // If this train was just sent out again in RainMode, its new run has already added a second
    // handler; dropping one leaves one for that run.
    RemoveArrivalHandler(Arrival::EndOfLine);
}

void TrainController::HidePeopleInWagon()
{
    for (auto& wagon : wagons)
        if (wagon) wagon->EmptyWagon();
}

void TrainController::SwitchBoardingTriggers(bool on)
{
    if (wagonTriggerCollider) wagonTriggerCollider->SetEnabled(on);
    // Every wagon has its own boarding trigger; they follow the train's so that nobody boards
    // through closed doors (a passenger knocked by the nose of an arriving train, say).
    for (auto& wagon : wagons)
        if (wagon)
            if (auto* trigger = wagon->GetComponent<engine::Collider>()) trigger->SetEnabled(on);
}

void TrainController::AddArrivalHandler(Arrival which)
{
    auto self = engine::Ref<TrainController>(this);
    if (which == Arrival::Station)
        m_stationHandlers.push_back(onReceiveToDestination.Add(this, [self] { self->OnReceiveToStation(); }));
    else
        m_endOfLineHandlers.push_back(
            onReceiveToDestination.Add(this, [self] { self->OnExitFromStation(); }));
}

void TrainController::RemoveArrivalHandler(Arrival which)
{
    auto& ids = which == Arrival::Station ? m_stationHandlers : m_endOfLineHandlers;
    if (ids.empty()) return;
    onReceiveToDestination.Remove(ids.back());
    ids.pop_back();
}

void TrainController::Register(engine::Registry& r)
{
    r.Component<TrainController>("TrainController")
        .Field("trainData", &TrainController::trainData)
        .Field("trainDoor", &TrainController::trainDoor)
        .Field("trainLights", &TrainController::trainLights)
        .Field("wagons", &TrainController::wagons)
        .Field("wagonTriggerCollider", &TrainController::wagonTriggerCollider)
        .Field("trainFrontCollider", &TrainController::trainFrontCollider);
}

} // namespace game
