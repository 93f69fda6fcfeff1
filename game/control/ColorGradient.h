#pragma once
#include <vector>

#include "engine/math/Color.h"

namespace engine
{
class Registry;
}

namespace game
{

// One colour of a gradient at a position in [0, 1].
struct GradientColorKey
{
    engine::Color color = engine::Color::White();
    float time = 0;
};

// Colours blended between keys by position; before the first key and after the last the end
// colours hold. The runtime has no gradient type yet, so the aiming line keeps its own.
struct ColorGradient
{
    std::vector<GradientColorKey> colorKeys;

    // White without keys.
    engine::Color Evaluate(float time) const;

    static void Register(engine::Registry& r);
};

} // namespace game
