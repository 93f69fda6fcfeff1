#include "engine/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/GlmConvert.h"

namespace engine
{

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s)
{
    // The rotation's columns scaled, then the move: the same numbers as the product of the three
    // matrices, without the two full matrix products (transforms make one per change).
    const glm::mat3 rotation = glm::mat3_cast(ToGlm(r));
    const float scale[3] = {s.x, s.y, s.z};
    Matrix4x4 m;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m.m[c * 4 + row] = rotation[c][row] * scale[c];
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar)
{
    return FromGlm(glm::perspective(glm::radians(fovYDeg), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f)
{
    return FromGlm(glm::ortho(l, r, b, t, n, f));
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rot)
{
    // Our cameras look along +Z; OpenGL's look along -Z: flip Z after the inverse transform.
    glm::mat4 world = glm::translate(glm::mat4(1), ToGlm(eye)) * glm::mat4_cast(ToGlm(rot));
    glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    return FromGlm(flip * glm::inverse(world));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    return FromGlm(ToGlm(*this) * ToGlm(o));
}
Matrix4x4 Matrix4x4::Inverse() const
{
    return FromGlm(glm::inverse(ToGlm(*this)));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    glm::vec4 v = ToGlm(*this) * glm::vec4(ToGlm(p), 1.0f);
    return v.w != 0 ? Vector3{v.x / v.w, v.y / v.w, v.z / v.w} : Vector3{v.x, v.y, v.z};
}
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    glm::vec4 v = ToGlm(*this) * glm::vec4(ToGlm(p), 1.0f);
    return {v.x, v.y, v.z};
}
Vector3 Matrix4x4::MultiplyVector(const Vector3& d) const
{
    glm::vec4 v = ToGlm(*this) * glm::vec4(ToGlm(d), 0.0f);
    return {v.x, v.y, v.z};
}

} // namespace engine
