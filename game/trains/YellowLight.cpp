/*
 * Registers the yellow lamp on top of TrainLight, adding no fields.
 */
#include "game/trains/YellowLight.h"

#include "engine/data/Registry.h"

namespace game
{

void YellowLight::Register(engine::Registry& r)
{
    r.Component<YellowLight>("YellowLight").Base<TrainLight>();
}

} // namespace game
