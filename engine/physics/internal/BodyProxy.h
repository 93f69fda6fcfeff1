#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletConvert.h"

namespace engine
{
class RigidBody;
}

namespace engine::physics_detail
{

class ColliderState;
class WorldImpl;

/// RigidBody fields as last given to Bullet, to notice changes.
struct BodySettings
{
    float mass = -1;             ///< negative until first given
    float drag = -1;             ///< linear drag
    float angularDrag = -1;      ///< angular drag
    bool useGravity = true;      ///< world gravity applies
    bool freezeRotation = false; ///< angular factor 0
    bool freezeX = false;        ///< angular factor 0 about world X
    bool freezeY = false;        ///< angular factor 0 about world Y
    bool freezeZ = false;        ///< angular factor 0 about world Z
    bool canSleep = true;        ///< may deactivate at rest
    bool continuous = false;     ///< Bullet CCD on
};

/// One Bullet object in the world: a rigid body's shape (its non-trigger colliders, as one compound)
/// or a lone collider (static scenery, or a trigger, which may follow a body).
class BodyProxy
{
public:
    /// A proxy for `body`'s shape, or (body null) for the lone collider `lone`.
    BodyProxy(RigidBody* body, ColliderState* lone);
    /// Frees the Bullet object (out of the world by then).
    ~BodyProxy();
    /// Not copied: Bullet keeps pointers to it.
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    /// The collider reported for a contact on child `index` of this object's shape.
    ColliderState* ColliderAt(int index) const;
    /// Proxies with the same key never touch each other (a body and the triggers it carries).
    const BodyProxy* OwnerKey() const { return attachedTo ? attachedTo : this; }
    /// A rigid body, or a trigger carried by one.
    bool HasRigidBody() const { return rigidBody != nullptr || attachedTo != nullptr; }
    /// A rigid body moved by the world.
    bool IsDynamic() const { return rigidBody != nullptr && !kinematic; }
    /// A lone trigger collider.
    bool IsTrigger() const;
    /// A rigid body without colliders: nothing can touch it.
    bool IsHollow() const { return rigidBody != nullptr && children.empty(); }
    /// Bullet would only carry it along: a kinematic body with no collider and no trigger.
    bool CanPark() const { return kinematic && IsHollow() && triggers.empty(); }
    /// Added to the Bullet world itself.
    bool Simulated() const { return inWorld && !parked; }

    RigidBody* rigidBody;                      ///< owner when this is a body's shape
    ColliderState* lone;                       ///< owner when this is a lone collider
    std::unique_ptr<btRigidBody> object;       ///< the Bullet object (user pointer: this)
    std::unique_ptr<btCompoundShape> compound; ///< null when the shape is empty or one plain child
    std::vector<ColliderState*> children;      ///< colliders in the shape, by child index
    std::vector<ColliderState*> triggers;      ///< trigger colliders carried by this body
    BodyProxy* attachedTo = nullptr;           ///< body carrying this lone trigger

    WorldImpl* world = nullptr; ///< world that knows this proxy (bodies only)
    std::size_t knownIndex = 0; ///< index in the world's list
    bool enabled = false;       ///< the RigidBody is active and enabled
    bool inWorld = false;       ///< added to the Bullet world (or parked there)
    bool parked = false;        ///< in the world but kept out of Bullet: kinematic with nothing to touch
    bool poseStale = false;     ///< the Bullet pose lags the transform (set while parked)
    bool addQueued = false;     ///< waits in the world's add queue
    bool kinematic = false;     ///< CF_KINEMATIC_OBJECT is set
    int layer = 0;              ///< layer the filter group was made from
    BodySettings applied;       ///< fields as Bullet has them
    bool fieldsChanged = true;  ///< a RigidBody field was set since `applied` was last compared

    btTransform lastTick = btTransform::getIdentity(); ///< pose at the end of the previous tick
    btVector3 tickVelocity{0, 0, 0};                   ///< velocity at the start of the current tick
    btVector3 savedForce{0, 0, 0};                     ///< forces to repeat on every sub-step
    btVector3 savedTorque{0, 0, 0};                    ///< torques to repeat on every sub-step
    float innerRadius = 0.05f;                         ///< smallest half thickness of the shape
    std::uint32_t stamp = 0;         ///< transform ChangeStamp when the pose was last synced
    int jointGroup = 0;              ///< bodies linked by joints share a non-zero group
    int depth = 0;                   ///< hierarchy depth of the object (parents write first)
    bool hasMove = false;            ///< MovePosition waits for the next step
    btVector3 movePosition{0, 0, 0}; ///< where MovePosition goes
    bool hasTurn = false;            ///< MoveRotation waits for the next step
    btQuaternion moveRotation = btQuaternion::getIdentity(); ///< where MoveRotation turns to
};

/// A shape used for bodies without colliders (a point mass).
btCollisionShape* EmptyShape();

} // namespace engine::physics_detail
