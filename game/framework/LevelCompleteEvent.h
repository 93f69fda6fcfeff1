#pragma once
#include "game/framework/AbstractGameEvent.h"

namespace game
{

// The level's passenger goal was reached; no payload.
class LevelCompleteEvent : public AbstractGameEvent
{
public:
    void Reset() override;

    static void Register(engine::Registry& r);
};

} // namespace game
