#pragma once
#include "game/trains/TrainLight.h"

namespace game
{

// Opens the train's doors when it comes on.
class GreenLight : public TrainLight
{
public:
    void TurnOn() override;

    static void Register(engine::Registry& r);
};

} // namespace game
