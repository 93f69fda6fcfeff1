#pragma once
#include "game/trains/TrainLight.h"

namespace game
{

// The warning step between green and red; only the lamp changes.
class YellowLight : public TrainLight
{
public:
    static void Register(engine::Registry& r);
};

} // namespace game
