/*
 * Adds closing the doors to what the base light does, skipped while the train or its door
 * controller is not set.
 */
#include "game/trains/RedLight.h"

#include "engine/data/Registry.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainDoorController.h"

namespace game
{

void RedLight::TurnOn()
{
    TrainLight::TurnOn();
    if (train && train->trainDoor) train->trainDoor->Close();
}

void RedLight::Register(engine::Registry& r)
{
    r.Component<RedLight>("RedLight").Base<TrainLight>();
}

} // namespace game
