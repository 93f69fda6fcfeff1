/*
 * Reads the live angle from the Bullet hinge constraint and registers the limit fields for scene
 * data.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/internal/JointState.h"

namespace engine
{

float HingeJoint::Angle() const
{
    // An unlinked joint has a null constraint, which the cast passes through as null, so the angle
    // reads 0.
    auto* hinge = dynamic_cast<btHingeConstraint*>(State().constraint.get());
    return hinge ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint::Register(Registry& r)
{
    r.Component<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limitMin", &HingeJoint::limitMin)
        .Field("limitMax", &HingeJoint::limitMax);
}

} // namespace engine
