/*
 * Registers the physics components in one call, so start-up code needs no knowledge of the single
 * types; the order of the calls matters.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine
{

void RegisterPhysicsTypes(Registry& r)
{
    RigidBody::Register(r);
    // Bases first: the derived types repeat their fields.
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    MeshCollider::Register(r);
    // Joint comes before its two derived types for the same reason that Collider precedes the
    // shapes.
    Joint::Register(r);
    ConeTwistJoint::Register(r);
    HingeJoint::Register(r);
}

} // namespace engine
