#include "engine/physics/internal/JointBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/internal/JointState.h"

namespace engine::physics_detail
{

namespace
{

// A world frame at the anchor whose X is `main` and Y is `secondary` made perpendicular to it.
btTransform WorldFrame(const Joint& joint, const Vector3& secondaryLocal)
{
    const Transform& t = joint.GetTransform();
    btVector3 x = ToBt(t.TransformDirection(joint.axis));
    if (x.length2() < 1e-8f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(t.TransformDirection(secondaryLocal));
    y -= x * x.dot(y);
    if (y.length2() < 1e-8f)
    {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(t.TransformPoint(joint.anchor)));
}

void SetLimits(btConeTwistConstraint& c, const ConeTwistJoint& cone)
{
    // Bullet twists about X and swings about Z (span 1) and Y (span 2); our first swing is about Y.
    c.setLimit(cone.swing2Limit * Mathf::Deg2Rad, cone.swing1Limit * Mathf::Deg2Rad,
               cone.twistLimit * Mathf::Deg2Rad);
}

void SetLimits(btHingeConstraint& h, const HingeJoint& hinge)
{
    if (hinge.useLimits)
        h.setLimit(hinge.limitMin * Mathf::Deg2Rad, hinge.limitMax * Mathf::Deg2Rad);
    else
        h.setLimit(1, -1); // Bullet's own "free" (a low above the high)
}

// The spare link again, when it joins the same two bodies with the frames kept in `state`.
std::unique_ptr<btTypedConstraint> TakeSpare(const ConeTwistJoint* cone, const HingeJoint* hinge,
                                             btRigidBody& a, btRigidBody& b, JointState& state)
{
    std::unique_ptr<btTypedConstraint> c = std::move(state.spare);
    if (!c || !state.hasFrames || &c->getRigidBodyA() != &a || &c->getRigidBodyB() != &b) return nullptr;
    if (auto* ct = dynamic_cast<btConeTwistConstraint*>(c.get()); ct && cone)
        SetLimits(*ct, *cone);
    else if (auto* h = dynamic_cast<btHingeConstraint*>(c.get()); h && hinge)
        SetLimits(*h, *hinge);
    else
        return nullptr;
    return c;
}

} // namespace

std::unique_ptr<btTypedConstraint> JointBuilder::Build(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                                       JointState& state)
{
    const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint);
    const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
    if (!cone && !hinge) return nullptr;
    // A passenger back from its pool links the same bodies again: nothing to allocate.
    if (auto spare = TakeSpare(cone, hinge, a, b, state)) return spare;
    if (!state.hasFrames)
    {
        const btTransform world = WorldFrame(joint, cone ? cone->swingAxis : Vector3::Up());
        state.frameA = a.getWorldTransform().inverse() * world;
        state.frameB = b.getWorldTransform().inverse() * world;
        state.hasFrames = true;
    }
    if (cone)
    {
        auto c = std::make_unique<btConeTwistConstraint>(a, b, state.frameA, state.frameB);
        SetLimits(*c, *cone);
        return c;
    }
    // A hinge turns about the frame's Z: rotate the frames so Z is the joint's axis.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto h = std::make_unique<btHingeConstraint>(a, b, state.frameA * toZ, state.frameB * toZ);
    if (hinge->useLimits) SetLimits(*h, *hinge);
    return h;
}

} // namespace engine::physics_detail
