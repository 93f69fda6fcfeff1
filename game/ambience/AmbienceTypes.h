#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the station's lights and the scenery combiner.
void RegisterAmbienceTypes(engine::Registry& r);

} // namespace game
