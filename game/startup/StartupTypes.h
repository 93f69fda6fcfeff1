#pragma once

namespace engine
{
class Registry;
class Runtime;
} // namespace engine

namespace game
{

// Registers the start-up service components.
void RegisterStartupTypes(engine::Registry& r);

} // namespace game
