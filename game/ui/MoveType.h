#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// How a flying icon travels to its destination.
enum class MoveType
{
    Curve = 0,
    Straight = 1,
};

void RegisterMoveType(engine::Registry& r);

} // namespace game
