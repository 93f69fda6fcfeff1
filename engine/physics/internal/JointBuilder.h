#pragma once
#include <memory>

#include "engine/physics/internal/BulletConvert.h"

namespace engine
{
class Joint;
}

namespace engine::physics_detail
{

class JointState;

/// Makes the Bullet constraint for a joint component between two bodies.
class JointBuilder
{
public:
    /// A constraint linking `a` (the joint's own body) to `b`. The frames are found from the
    /// joint's anchor and axes the first time and kept in `state` for later links; the state's spare
    /// link is taken again, with the limits as the joint has them now, when it links the same bodies
    /// with those frames.
    static std::unique_ptr<btTypedConstraint> Build(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                                    JointState& state);
};

} // namespace engine::physics_detail
