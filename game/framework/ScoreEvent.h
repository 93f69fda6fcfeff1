#pragma once
#include "engine/math/Vector3.h"
#include "game/framework/AbstractGameEvent.h"

namespace game
{

// Passengers counted into a wagon, or cash earned at a gate, and where to show it.
class ScoreEvent : public AbstractGameEvent
{
public:
    // -1: no score pending.
    int Count = -1;
    // Kept across raises: only senders write it.
    engine::Vector3 position;

    void Reset() override;

    static void Register(engine::Registry& r);
};

} // namespace game
