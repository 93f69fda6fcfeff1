#pragma once

namespace engine
{
class Registry;
}

namespace game
{

/// Registers the scene-data types of the engine and of every game subsystem (once per process).
void RegisterGameTypes(engine::Registry& registry);
/// Adds every subsystem's keys to the run report (once per process).
void AddGameReportFields();

} // namespace game
