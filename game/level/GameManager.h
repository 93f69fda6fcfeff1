#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
}

namespace game
{

class TrainController;

// The hub of a station scene: the level goal, and what passengers and trains share: the train
// standing at the platform and whether a train is in the station.
class GameManager : public engine::Component
{
public:
    // The live level manager; the latest one created takes the slot.
    static GameManager* Instance() { return s_Instance.Get(); }

    // Set by the train that stops at the platform, cleared when it starts to leave.
    engine::Ref<TrainController> onStationTrain;
    // From the moment a train opens its doors until it reaches the end of the line after leaving.
    bool isTrainInStation = false;
    // The level goal: passengers to board.
    int m_NumberofPassengerToPassLevel = 30;

    int NumberofPassengerToPassLevel() const { return m_NumberofPassengerToPassLevel; }

    TrainController* OnStationTrain() const { return onStationTrain.Get(); }
    void SetOnStationTrain(TrainController* train);

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;

private:
    inline static engine::Ref<GameManager> s_Instance;
};

} // namespace game
