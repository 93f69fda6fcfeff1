#pragma once

namespace engine
{

/// Easing curves (the classic Penner set): how a tween's progress maps to its value.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased value of progress `t` in [0, 1] (0 at 0 and 1 at 1; back and elastic curves overshoot).
float EaseValue(Ease ease, float t);

} // namespace engine
