#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// How every train of a station runs: stopping at the platform, or straight through with doors open.
enum class SpawnMode
{
    Normal = 0,
    RainMode = 1
};

void RegisterSpawnMode(engine::Registry& r);

} // namespace game
