#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Step of a train's signal-light cycle.
enum class LightStatus
{
    Off = 0,
    Green = 1,
    Yellow = 2,
    Red = 3
};

void RegisterLightStatus(engine::Registry& r);

} // namespace game
