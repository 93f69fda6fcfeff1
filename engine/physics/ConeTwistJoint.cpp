/*
 * Registers the swing axis and the three angle limits as scene data on top of the fields shared by
 * joints; the limits are in degrees.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/data/Registry.h"

namespace engine
{

void ConeTwistJoint::Register(Registry& r)
{
    r.Component<ConeTwistJoint>("ConeTwistJoint")
        .Base<Joint>()
        .Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("twistLimit", &ConeTwistJoint::twistLimit)
        .Field("swing1Limit", &ConeTwistJoint::swing1Limit)
        .Field("swing2Limit", &ConeTwistJoint::swing2Limit);
}

} // namespace engine
