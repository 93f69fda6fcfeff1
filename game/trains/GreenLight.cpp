/*
 * Adds opening the doors to what the base light does; without a train only the base part runs.
 */
#include "game/trains/GreenLight.h"

#include "engine/data/Registry.h"
#include "game/trains/TrainController.h"

namespace game
{

void GreenLight::TurnOn()
{
    TrainLight::TurnOn();
    if (train) train->OpenTrainsDoor();
}

void GreenLight::Register(engine::Registry& r)
{
    r.Component<GreenLight>("GreenLight").Base<TrainLight>();
}

} // namespace game
