#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine
{
class Joint;
class RigidBody;
} // namespace engine

namespace engine::physics_detail
{

class BodyProxy;
class WorldImpl;

/// What the world keeps for one joint: the Bullet constraint while both bodies are in the world.
class JointState
{
public:
    /// State for `owner`, not linked.
    explicit JointState(Joint& owner) : m_owner(&owner) {}
    /// The world removes the constraint first.
    ~JointState() = default;
    /// Not copied: the world keeps pointers to it.
    JointState(const JointState&) = delete;
    JointState& operator=(const JointState&) = delete;

    /// The component.
    Joint& Owner() const { return *m_owner; }

    WorldImpl* world = nullptr;                      ///< world that knows this joint
    std::size_t knownIndex = 0;                      ///< index in the world's list
    bool enabled = false;                            ///< the component is active and enabled
    std::unique_ptr<btTypedConstraint> constraint;   ///< the link while it exists
    std::unique_ptr<btTypedConstraint> spare;        ///< the last link, kept after it was dropped
    Ref<RigidBody> ownBody;                          ///< the body on the joint's object, found once
    bool suspended = false;                          ///< the link is out of Bullet while a body is parked
    int hardSteps = 0;                               ///< steps left at the full solver passes
    BodyProxy* a = nullptr;                          ///< this object's body while linked
    BodyProxy* b = nullptr;                          ///< the connected body while linked
    bool hasFrames = false;                          ///< frames below were found when the link was first made
    btTransform frameA = btTransform::getIdentity(); ///< joint frame in the own body's space
    btTransform frameB = btTransform::getIdentity(); ///< joint frame in the connected body's space

private:
    Joint* m_owner;
};

} // namespace engine::physics_detail
