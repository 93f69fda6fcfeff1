#pragma once
// Conversions between our math types and Bullet's; included only by physics sources.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics_detail
{

inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& r)
{
    return btTransform(ToBt(r), ToBt(p));
}

/// Bit of a layer in filter groups and masks (layers 0..31; the sign bit is layer 31).
inline int LayerBit(int layer)
{
    return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

} // namespace engine::physics_detail
