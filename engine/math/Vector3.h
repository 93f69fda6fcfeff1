/*
 * Provides the 3D vector arithmetic that the rotation, matrix, ray and bounds code builds on.
 * Operators work per component and return new values; only the compound assignments change their
 * object. Two tolerances matter to callers: equality accepts a distance of about 0.00001, and
 * normalising a vector no longer than that gives zero, which callers can test for instead of
 * meeting NaN.
 */
#pragma once
#include <cmath>

namespace engine
{

/// Three floats in world units (or pixels where a caller says so).
struct Vector3
{
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    /// Equal when the squared length of the difference is below 1e-10.
    bool operator==(const Vector3& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // Being the negation of ==, it is true whenever a component is NaN.
    bool operator!=(const Vector3& o) const { return !(*this == o); }
    // No range check: an index other than 0 or 1 reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector, or zero for a (near) zero vector.
    Vector3 Normalized() const
    {
        float m = Magnitude();
        // The cutoff avoids dividing by zero or by a length that is mostly rounding error.
        // Quaternion's AngleAxis and LookRotation rely on the exact zero to detect a missing
        // direction.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters, since swapping the arguments flips the sign: Cross(Right, Up) is Forward,
    // Cross(Up, Right) is Back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    /// Unclamped-t linear interpolation is LerpUnclamped; this one clamps t to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
    {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // A t outside 0..1 extrapolates: 1.5 between x = 0 and x = 10 gives 15.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return a + (b - a) * t;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Moves `current` towards `target` by at most `maxDelta`.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
    {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning target itself ends the move exactly, without overshoot: with 2 units left and
        // maxDelta 3 the result is target, while with 10 left it advances 3. The second test keeps
        // the division below away from a zero length.
        if (m <= maxDelta || m < 1e-9f) return target;
        return current + d / m * maxDelta;
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    // +Z is forward across the math code: LookRotation and Matrix4x4::View both follow it.
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
};

// Lets the scalar stand on the left as well.
inline constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

} // namespace engine
