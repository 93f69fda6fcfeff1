/*
 * Builds, blends, compares and takes apart rotations, handing most of the work to GLM through
 * GlmConvert.h. Angles are degrees outside and radians inside. Inputs are expected to be unit
 * quaternions, and q and -q count as the same rotation in comparisons. Euler and EulerAngles are a
 * pair tied to one axis order.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/GlmConvert.h"
#include "engine/math/Mathf.h"

namespace engine
{

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    // A turn about one axis (most turns a frame) needs one sine-cosine pair, not three, and the
    // products with the two identities give the same turn.
    if (yDeg == 0 && zDeg == 0) return FromGlm(glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0)));
    if (xDeg == 0 && zDeg == 0) return FromGlm(glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0)));
    if (xDeg == 0 && yDeg == 0) return FromGlm(glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1)));
    glm::quat qx = glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1));
    // EulerAngles takes this product apart, so a change of order must be made in both.
    return FromGlm(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis)
{
    // GLM needs a unit axis; one too short to normalise comes back as zero and gives no rotation.
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    return FromGlm(glm::angleAxis(glm::radians(deg), ToGlm(n)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    // Zero when up is parallel to f. Looking straight up, the next line gives r = (-1, 0, 0) and
    // so u = (0, 0, 1); if f lies along Z as well, Right is used.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 basis(ToGlm(r), ToGlm(u), ToGlm(f));
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product past 1, where acos gives NaN.
    d = std::min(d, 1.0f);
    // Turns under about 0.16 degrees read as 0, which makes RotateTowards return its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg)
{
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    // The step as a share of the whole turn: 30 of 90 degrees gives t = 1/3.
    return FromGlm(glm::slerp(ToGlm(from), ToGlm(to), std::min(1.0f, maxDeg / angle)));
}

Quaternion Quaternion::Normalized() const
{
    return FromGlm(glm::normalize(ToGlm(*this)));
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of Euler(): q = qy * qx * qz.
    glm::mat3 m = glm::mat3_cast(ToGlm(*this));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and can't
    // be told apart. The other branch puts the whole turn in y: Euler(90, 30, 10) reads back as
    // about (90, 20, 0).
    if (std::fabs(sx) < 0.9999f)
    {
        ay = std::atan2(m[2][0], m[2][2]);
        az = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        ay = std::atan2(-m[0][2], m[0][0]);
        az = 0;
    }
    auto wrap = [](float rad)
    {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

bool Quaternion::operator==(const Quaternion& o) const
{
    return std::fabs(x * o.x + y * o.y + z * o.z + w * o.w) > 1.0f - 1e-6f;
}

} // namespace engine
