#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the level flow's components for scene data.
void RegisterLevelTypes(engine::Registry& r);

} // namespace game
