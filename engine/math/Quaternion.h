#pragma once
#include "engine/math/Vector3.h"

namespace engine
{

/// Rotation as a unit quaternion (x, y, z, w).
struct Quaternion
{
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    /// Rotation whose forward (+Z) looks along `forward` with `up` as near to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Rotates `from` towards `to` by at most maxDeg degrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);
    static float Angle(const Quaternion& a, const Quaternion& b);
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    /// Euler angles in degrees in [0, 360).
    Vector3 EulerAngles() const;

    // Inline: transforms and pose code multiply thousands of these a frame.
    constexpr Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const
    {
        const Vector3 uv{y * v.z - v.y * z, z * v.x - v.z * x, x * v.y - v.x * y};
        const Vector3 uuv{y * uv.z - uv.y * z, z * uv.x - uv.z * x, x * uv.y - uv.x * y};
        return v + ((uv * w) + uuv) * 2.0f;
    }
    bool operator==(const Quaternion& o) const;
};

} // namespace engine
