#pragma once
// Poses of transforms and colliders as Bullet transforms; included only by physics sources.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

/// World position and rotation of a transform.
inline btTransform PoseOf(const Transform& t)
{
    return ToBt(t.Position(), t.Rotation());
}

/// World pose of a collider's shape (its centre moved by the object's transform).
inline btTransform ColliderPose(const Collider& c)
{
    const Transform& t = c.GetTransform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.center)));
}

inline bool NearlyIdentity(const btTransform& t)
{
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1) < 1e-7f;
}

inline bool NearlyEqual(const btTransform& a, const btTransform& b)
{
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

} // namespace engine::physics_detail
