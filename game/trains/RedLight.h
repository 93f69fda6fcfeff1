#pragma once
#include "game/trains/TrainLight.h"

namespace game
{

// Closes the train's doors when it comes on; the train leaves once they are shut.
class RedLight : public TrainLight
{
public:
    void TurnOn() override;

    static void Register(engine::Registry& r);
};

} // namespace game
