#pragma once
#include "engine/math/Vector3.h"

namespace engine
{

/// A half line from `origin` along unit `direction`.
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    /// The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
