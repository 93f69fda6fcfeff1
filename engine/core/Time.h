#pragma once
#include <cstdint>

namespace engine {

/// The game's clocks. Scaled time drives routines, delayed calls, tweens, physics and agents.
class Time
{
public:
    /// Scaled seconds since start.
    static float time();
    /// Unscaled seconds since start.
    static float unscaledTime();
    /// Scaled frame time (capped unscaled frame time × time scale).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Frames completed since start.
    static std::int64_t frameCount();
    /// Fixed physics step in scaled seconds (0.02).
    static float fixedDeltaTime();
    /// Frame rate the game asks for (-1 = platform default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Frame time passed to the game is capped to this many unscaled seconds.
    static constexpr float k_MaxFrameTime = 0.333f;
};

/// The runtime's clock state; Time reads the current runtime's clock.
struct Clock
{
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    int targetFrameRate = -1;
    double fixedTimeAccumulator = 0;

    /// Advances by `unscaledDt` seconds (capped); returns the scaled delta.
    float Advance(float unscaledDt);
};

} // namespace engine
