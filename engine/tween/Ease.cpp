/*
 * Turns progress into an eased value with one closed formula per curve and no stored state.
 * Elastic and bounce curves go through InElastic and OutBounce; their opposite directions are
 * mirrored as 1 - f(1 - t), and the InOut forms fit a half-size copy into each half. `t` is not
 * clamped on entry, so the caller keeps it within 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine
{
namespace
{

constexpr float k_Pi = Mathf::PI;
constexpr float k_BackOvershoot = 1.70158f;

// Four parabolas of equal steepness, 7.5625 = 2.75 * 2.75; each later one is shifted to its own
// lowest point and raised so that neighbours meet at 1. For t = 0.5 the second applies: t becomes
// about -0.04545 and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t)
{
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Penner's elastic with amplitude 1: period p, phase shift s = p / 4.
float InElastic(float t, float p)
{
    // The ends are returned exactly, since the formula would start at about -0.0005 for p = 0.3.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = p / 4;
    t -= 1;
    return -(std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * k_Pi / p));
}

} // namespace

float EaseValue(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * k_Pi / 2);
    case Ease::OutSine:
        return std::sin(t * k_Pi / 2);
    case Ease::InOutSine:
        return -0.5f * (std::cos(k_Pi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        // Doubling gives each half its own run of length 1. 0.75 becomes 1.5, then 0.5, and ends
        // as 0.875.
        t *= 2;
        if (t < 1) return 0.5f * t * t;
        t -= 1;
        return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1;
        return t * t * t + 1;
    case Ease::InOutCubic:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t + 2);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1;
        return -(t * t * t * t - 1);
    case Ease::InOutQuart:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t;
        t -= 2;
        return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1;
        return t * t * t * t * t + 1;
    case Ease::InOutQuint:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t * t * t + 2);
    case Ease::InExpo:
        return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        t *= 2;
        if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
        return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    case Ease::InCirc:
        // Past 1 the root would be of a negative number and give NaN.
        return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc:
        t -= 1;
        return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
        t *= 2;
        if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
        t -= 2;
        return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic:
        return InElastic(t, 0.3f);
    case Ease::OutElastic:
        return 1 - InElastic(1 - t, 0.3f);
    case Ease::InOutElastic:
        if (t < 0.5f) return 0.5f * InElastic(2 * t, 0.45f);
        return 1 - 0.5f * InElastic(2 - 2 * t, 0.45f);
    case Ease::InBack:
        return t * t * ((k_BackOvershoot + 1) * t - k_BackOvershoot);
    case Ease::OutBack:
        t -= 1;
        return t * t * ((k_BackOvershoot + 1) * t + k_BackOvershoot) + 1;
    case Ease::InOutBack:
    {
        // Each half is scaled by 0.5, so the larger factor keeps the dip at about 0.1, as in
        // InBack.
        const float s = k_BackOvershoot * 1.525f;
        t *= 2;
        if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
        return 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

} // namespace engine
