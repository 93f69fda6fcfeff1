#pragma once
#include "game/framework/AbstractGameEvent.h"

namespace game
{

// Drives the tutorial; senders add to Count over several calls before raising.
class TutorialEvent : public AbstractGameEvent
{
public:
    int Count = 0;

    void Reset() override;

    static void Register(engine::Registry& r);
};

} // namespace game
