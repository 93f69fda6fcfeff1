#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine
{

/// The one seeded generator of the game (deterministic for a given seed on one machine).
class Random
{
public:
    static void InitState(std::uint32_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    /// Point inside (or on) the unit ball.
    static Vector3 InsideUnitSphere();
    /// Raw 32 bits.
    static std::uint32_t Next();
};

} // namespace engine
