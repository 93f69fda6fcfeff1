/*
 * Lists the lamp durations and speeds that a TrainData asset can set by name; a new member needs
 * its own entry here to be read from one.
 */
#include "game/trains/TrainData.h"

#include "engine/data/Registry.h"

namespace game
{

void TrainData::Register(engine::Registry& r)
{
    r.Asset<TrainData>("TrainData")
        .Field("redLightDuration", &TrainData::redLightDuration)
        .Field("yellowLightDuration", &TrainData::yellowLightDuration)
        .Field("greenLightDuration", &TrainData::greenLightDuration)
        .Field("m_NormalSpeed", &TrainData::m_NormalSpeed)
        .Field("m_RainModeSpeed", &TrainData::m_RainModeSpeed);
}

} // namespace game
