#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the passengers' components for scene data.
void RegisterPassengerTypes(engine::Registry& r);

} // namespace game
