#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

/// 4x4 float matrix, column-major (m[column * 4 + row]), as OpenGL expects.
struct Matrix4x4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    /// View matrix for an eye at `eye` with rotation `rot` (looking along its +Z).
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rot);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Matrix4x4 Inverse() const;
    Vector3 MultiplyPoint(const Vector3& p) const; ///< with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

} // namespace engine
