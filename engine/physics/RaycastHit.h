#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Collider;
class RigidBody;
class SceneObject;

/// The closest thing a ray met.
struct RaycastHit
{
    Ref<Collider> collider;   ///< the collider hit
    Ref<RigidBody> rigidBody; ///< its rigid body, none for static scenery
    Ref<SceneObject> object;  ///< the object the collider is on
    Vector3 point;            ///< world position of the hit
    Vector3 normal;           ///< surface normal at the hit
    float distance = 0;       ///< distance from the ray's origin
};

} // namespace engine
