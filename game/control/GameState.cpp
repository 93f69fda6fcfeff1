/*
 * Ties the GameState values to their names; both functions spell the names out, so a new or
 * renamed state needs a change in each.
 */
#include "game/control/GameState.h"

#include "engine/data/Registry.h"

namespace game
{

const char* GameStateName(GameState state)
{
    // Any value other than Throwing is reported as Collecting.
    return state == GameState::Throwing ? "Throwing" : "Collecting";
}

void RegisterGameState(engine::Registry& r)
{
    r.Enum<GameState>("GameState",
                      {{"Collecting", GameState::Collecting}, {"Throwing", GameState::Throwing}});
}

} // namespace game
