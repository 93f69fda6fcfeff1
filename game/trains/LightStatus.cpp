/*
 * Registers the light steps under their text names; a step added to the enum needs an entry here
 * too.
 */
#include "game/trains/LightStatus.h"

#include "engine/data/Registry.h"

namespace game
{

void RegisterLightStatus(engine::Registry& r)
{
    r.Enum<LightStatus>("LightStatus", {{"Off", LightStatus::Off},
                                        {"Green", LightStatus::Green},
                                        {"Yellow", LightStatus::Yellow},
                                        {"Red", LightStatus::Red}});
}

} // namespace game
