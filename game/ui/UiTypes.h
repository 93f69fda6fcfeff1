#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers the views, buttons, feedback widgets and loaders with the scene data.
void RegisterUiTypes(engine::Registry& r);

} // namespace game
