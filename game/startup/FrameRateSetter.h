#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Fixes the frame rate at 60 and starts the app backend once its dependencies are there.
class FrameRateSetter : public engine::Component
{
public:
    static constexpr int k_FrameRate = 60;

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
};

} // namespace game
