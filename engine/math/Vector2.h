/*
 * Provides component-wise 2D arithmetic and lengths. Equality is tolerant, so it isn't a bitwise
 * test and shouldn't back a hash key.
 */
#pragma once
#include <cmath>

namespace engine
{

/// Two floats: screen pixels (origin bottom-left, y up) or UI units.
struct Vector2
{
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Equal when the points are less than about 0.00001 apart: x = 1 and x = 1.001 differ.
    bool operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    // Avoids the square root; compare it with a squared limit, such as 25 for a length of 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
};

} // namespace engine
