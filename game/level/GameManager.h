#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{
class AsyncOperation;
class ParticleBurst;
class Registry;
} // namespace engine

namespace game
{

class InGameUI;
class LevelCompleteEvent;
class MissionCreator;
class TrainController;
class TrainSpawner;

// The hub of a station scene: the level goal and the passengers collected towards it, the win, and
// what passengers and trains share: the train standing at the platform and whether a train is in
// the station. Also the station alarm and the change to the other station.
class GameManager : public engine::Component
{
public:
    // A goal the content forgot or got wrong falls back to this.
    static constexpr int k_DefaultGoal = 30;
    // Scene data may ask for no more than this (a goal is a count of boarded passengers).
    static constexpr int k_MaxGoal = 100000;

    // The live level manager; the latest one created takes the slot.
    static GameManager* Instance() { return s_Instance.Get(); }

    engine::Ref<MissionCreator> m_MissionCreator;
    // Set by the train that stops at the platform, cleared when it starts to leave.
    engine::Ref<TrainController> onStationTrain;
    engine::Ref<TrainSpawner> trainSpawner;
    // From the moment a train opens its doors until it reaches the end of the line after leaving.
    bool isTrainInStation = false;
    // Found by the station alarm.
    engine::Ref<InGameUI> inGamePanel;
    // The level goal: passengers to board.
    int m_NumberofPassengerToPassLevel = k_DefaultGoal;
    int m_NumberofCollectedPassenger = 0;
    engine::Ref<LevelCompleteEvent> m_WinEvent;
    std::vector<engine::Ref<engine::ParticleBurst>> m_WinParticles;
    // Latch: the win has been announced in this level.
    bool isWinEventRaised = false;

    int NumberofPassengerToPassLevel() const { return m_NumberofPassengerToPassLevel; }
    // The running total of the level; saves it, or announces the win once at the goal.
    void SetNumberofCollectedPassenger(int value);

    TrainController* OnStationTrain() const { return onStationTrain.Get(); }
    void SetOnStationTrain(TrainController* train);

    // Offers the way to the station map and lowers the stored satisfaction.
    void StationAlarm();
    // Starts loading the other station in the background: only from a station, once per load.
    void ChangeStation();
    void PlayWinParticles();
    engine::Routine PlayParticleByDelay();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void CheckGoal();

    inline static engine::Ref<GameManager> s_Instance;
    std::shared_ptr<engine::AsyncOperation> m_stationChange;
};

} // namespace game
