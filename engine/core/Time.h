#pragma once
#include <cstdint>

namespace engine
{

/// The game's clocks, read from the current runtime. Scaled time drives routines, delayed calls,
/// tweens, physics and agents.
class Time
{
public:
    /// Scaled seconds since start.
    static float Now();
    /// Unscaled seconds since start.
    static float UnscaledNow();
    /// Scaled frame time (capped unscaled frame time × time scale); the fixed step inside fixed steps.
    static float DeltaTime();
    /// Unscaled, capped frame time.
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// Sets the time scale (negative values read as 0).
    static void SetTimeScale(float scale);
    /// Number of the frame being run (1 for the first frame).
    static std::int64_t FrameCount();
    /// Fixed physics step in scaled seconds (0.02).
    static float FixedDeltaTime();
    /// Frame rate the game asks for (-1 = platform default).
    static int TargetFrameRate();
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
    bool inFixedStep = false;

    /// Advances by `unscaledDt` seconds (capped); returns the scaled delta.
    float Advance(float unscaledDt);
};

} // namespace engine
