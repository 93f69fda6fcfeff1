/*
 * Makes SpawnMode known to the registry under the names "Normal" and "RainMode".
 */
#include "game/trains/SpawnMode.h"

#include "engine/data/Registry.h"

namespace game
{

void RegisterSpawnMode(engine::Registry& r)
{
    r.Enum<SpawnMode>("SpawnMode", {{"Normal", SpawnMode::Normal}, {"RainMode", SpawnMode::RainMode}});
}

} // namespace game
