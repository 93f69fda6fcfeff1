/*
 * Blends linearly between the two keys around a position, found in one pass without sorting, and
 * registers both structs by field name.
 */
#include "game/control/ColorGradient.h"

#include "engine/data/Registry.h"

namespace game
{

engine::Color ColorGradient::Evaluate(float time) const
{
    if (colorKeys.empty()) return engine::Color::White();
    // The nearest key at or before `time` and the nearest at or after it, in any key order.
    const GradientColorKey* before = nullptr;
    const GradientColorKey* after = nullptr;
    for (const GradientColorKey& key : colorKeys)
    {
        // The strict comparison keeps the first listed of several keys that share a time.
        if (key.time <= time && (!before || key.time > before->time)) before = &key;
        if (key.time >= time && (!after || key.time < after->time)) after = &key;
    }
    if (!before) return after->color;
    // A key exactly at `time` is found from both sides; returning here avoids a division by zero
    // below.
    if (!after || after->time == before->time) return before->color;
    // With keys at 0.2 and 0.6, a time of 0.3 gives 0.1 / 0.4, a quarter of the way.
    return engine::Color::Lerp(before->color, after->color,
                               (time - before->time) / (after->time - before->time));
}

void ColorGradient::Register(engine::Registry& r)
{
    r.Struct<GradientColorKey>("GradientColorKey")
        .Field("color", &GradientColorKey::color)
        .Field("time", &GradientColorKey::time);
    r.Struct<ColorGradient>("ColorGradient").Field("colorKeys", &ColorGradient::colorKeys);
}

} // namespace game
