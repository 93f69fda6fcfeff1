#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
class Runtime;
class TextLabel;
} // namespace engine

namespace game
{

// Shows a smoothed frames-per-second figure.
class FrameCounter : public engine::Component
{
public:
    static constexpr int k_FrameRate = 300;
    // Shown at most; a frame time of almost nothing would otherwise overflow the figure.
    static constexpr int k_MaxShown = 9999;

    engine::Ref<engine::TextLabel> _fpsText;
    float _hudRefreshRate = 1;
    float _timer = 0;
    float deltaTime = 0;

    // The figure for the current smoothed frame time.
    int Shown() const;
    // One frame of `frameSeconds` (unscaled): moves the smoothed time a tenth of the way.
    void Tick(float frameSeconds);

    // Puts a counter in a corner of the screen for the whole run (the --show-fps flag).
    static void InstallOverlay(engine::Runtime& rt);

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace game
