#pragma once
#include "engine/core/Asset.h"

namespace engine
{
class Registry;
}

namespace game
{

// Timing and speeds of one train slot; every value comes from the asset.
class TrainData : public engine::Asset
{
public:
    float redLightDuration = 1;
    float yellowLightDuration = 2;
    float greenLightDuration = 5;
    float m_NormalSpeed = 20;
    float m_RainModeSpeed = 12;

    static void Register(engine::Registry& r);
};

} // namespace game
