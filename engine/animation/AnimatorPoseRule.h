#pragma once
#include <string>

#include "engine/animation/AnimatorPose.h"

namespace engine
{

/// One row of an animator's flag table: while bool `flag` is set the pose is `pose` (first set row wins).
struct AnimatorPoseRule
{
    /// Name of the bool flag.
    std::string flag;
    /// Pose shown while it is set.
    AnimatorPose pose = AnimatorPose::Idle;
};

} // namespace engine
