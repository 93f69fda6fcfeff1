#pragma once
// Internal: the one place where our vectors meet Recast/Detour float triples.
#include "engine/math/Vector3.h"

namespace engine::nav
{

/// Writes `v` into a Detour float triple.
inline void ToDt(const Vector3& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

/// Reads a Detour float triple.
inline Vector3 FromDt(const float* v)
{
    return {v[0], v[1], v[2]};
}

/// Detour polygon flags of an area mask (Detour keeps 16 flag bits).
inline unsigned short FlagsFromAreaMask(int areaMask)
{
    return static_cast<unsigned short>(areaMask & 0xffff);
}

} // namespace engine::nav
