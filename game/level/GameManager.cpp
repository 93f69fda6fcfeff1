#include "game/level/GameManager.h"

#include "engine/data/Registry.h"
#include "game/trains/TrainController.h"

namespace game
{

void GameManager::OnCreate()
{
    s_Instance.Reset(this);
}

void GameManager::SetOnStationTrain(TrainController* train)
{
    onStationTrain.Reset(train);
}

void GameManager::Register(engine::Registry& r)
{
    r.Component<GameManager>("GameManager")
        .Field("m_NumberofPassengerToPassLevel", &GameManager::m_NumberofPassengerToPassLevel);
}

} // namespace game
