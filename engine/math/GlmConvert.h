/*
 * Copies values field by field for vectors and quaternions, and as one block for matrices.
 */
#pragma once
// Conversions between our math types and GLM; included only by engine sources.
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Matrix4x4.h"

namespace engine
{

inline glm::vec3 ToGlm(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromGlm(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}
// glm::quat's constructor takes w first, ours takes it last.
inline glm::quat ToGlm(const Quaternion& q)
{
    return glm::quat(q.w, q.x, q.y, q.z);
}
inline Quaternion FromGlm(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline glm::mat4 ToGlm(const Matrix4x4& m)
{
    glm::mat4 r;
    // A plain copy works because both sides store 16 floats column by column.
    std::memcpy(&r[0][0], m.m, sizeof m.m);
    return r;
}
inline Matrix4x4 FromGlm(const glm::mat4& g)
{
    Matrix4x4 r;
    std::memcpy(r.m, &g[0][0], sizeof r.m);
    return r;
}

} // namespace engine
