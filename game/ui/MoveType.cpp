/*
 * Registers the move types under the names that data uses for them.
 */
#include "game/ui/MoveType.h"

#include "engine/data/Registry.h"

namespace game
{

void RegisterMoveType(engine::Registry& r)
{
    r.Enum<MoveType>("MoveType", {{"Curve", MoveType::Curve}, {"Straight", MoveType::Straight}});
}

} // namespace game
