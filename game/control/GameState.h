#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// What the player's hand does next: gather passengers, or aim and fling the gathered group.
enum class GameState
{
    Collecting = 0,
    Throwing = 1,
};

// The name scene data and the report use.
const char* GameStateName(GameState state);

void RegisterGameState(engine::Registry& r);

} // namespace game
