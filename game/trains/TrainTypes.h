#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the train subsystem's components, data assets and enums for scene data.
void RegisterTrainTypes(engine::Registry& r);

} // namespace game
