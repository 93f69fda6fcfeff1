#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf
{

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

/// Clamps v into [lo, hi].
inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v)
{
    return Clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v)
{
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
/// Approximate equality: difference below max(1e-6 * max(|a|, |b|), 8 * smallest normal float).
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline int FloorToInt(float v)
{
    return static_cast<int>(std::floor(v));
}
inline int RoundToInt(float v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace engine::Mathf
