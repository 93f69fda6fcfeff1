/*
 * Advances the runtime's clock frame by frame and answers the static time queries from the current
 * runtime's clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine
{

// The cap comes before scaling: 0.5 s at time scale 2 adds 0.333 to unscaled time and 0.666 to
// scaled time. Negative input adds nothing but still counts a frame.
float Clock::Advance(float unscaledDt)
{
    unscaledDeltaTime = std::clamp(unscaledDt, 0.0f, Time::k_MaxFrameTime);
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
    return deltaTime;
}

namespace
{
Clock& C()
{
    return Runtime::Current().GetClock();
}
} // namespace

float Time::Now()
{
    // The sum is kept in double and narrowed only here, so small frame steps are not lost as it
    // grows.
    return static_cast<float>(C().time);
}
float Time::UnscaledNow()
{
    return static_cast<float>(C().unscaledTime);
}
float Time::DeltaTime()
{
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::UnscaledDeltaTime()
{
    return C().unscaledDeltaTime;
}
float Time::TimeScale()
{
    return C().timeScale;
}
void Time::SetTimeScale(float scale)
{
    C().timeScale = std::max(0.0f, scale);
}
std::int64_t Time::FrameCount()
{
    return C().frameCount;
}
float Time::FixedDeltaTime()
{
    return C().fixedDeltaTime;
}
int Time::TargetFrameRate()
{
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps)
{
    C().targetFrameRate = fps;
}

} // namespace engine
