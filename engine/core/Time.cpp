#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

float Clock::Advance(float unscaledDt)
{
    unscaledDeltaTime = std::clamp(unscaledDt, 0.0f, Time::k_MaxFrameTime);
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    return deltaTime;
}

float Time::time() { return static_cast<float>(Runtime::Current().GetClock().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().GetClock().unscaledTime); }
float Time::deltaTime() { return Runtime::Current().GetClock().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().GetClock().unscaledDeltaTime; }
float Time::timeScale() { return Runtime::Current().GetClock().timeScale; }
void Time::SetTimeScale(float scale) { Runtime::Current().GetClock().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return Runtime::Current().GetClock().frameCount; }
float Time::fixedDeltaTime() { return Runtime::Current().GetClock().fixedDeltaTime; }
int Time::targetFrameRate() { return Runtime::Current().GetClock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Runtime::Current().GetClock().targetFrameRate = fps; }

} // namespace engine
