#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the framework's channels, pools, services, records and enums for scene data.
void RegisterFrameworkTypes(engine::Registry& r);

} // namespace game
