#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// Registers player control's components, records and enums for scene data.
void RegisterControlTypes(engine::Registry& r);

} // namespace game
