/*
 * Draws all values from one shared generator, so each draw shifts the results of later calls.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine
{
namespace
{
std::mt19937& Gen()
{
    static std::mt19937 gen(12345u);
    return gen;
}
} // namespace

void Random::InitState(std::uint32_t seed)
{
    Gen().seed(seed);
}
std::uint32_t Random::Next()
{
    return Gen()();
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can overflow int. Range(-2, 3) has span 5,
    // so a draw of 7 gives -2 + 2 = 0.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::Value()
{
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

Vector3 Random::InsideUnitSphere()
{
    // Draws points in the enclosing cube until one lies in the ball, so the number of values
    // consumed varies.
    for (;;)
    {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace engine
