#pragma once
#include <string>

#include "engine/animation/AnimatorPose.h"

namespace engine
{

/// One row of an animator's trigger table: trigger `trigger` plays `pose` once for `duration` seconds.
struct AnimatorTriggerRule
{
    /// Name of the trigger.
    std::string trigger;
    /// Pose it plays.
    AnimatorPose pose = AnimatorPose::Cheer;
    /// Seconds (scaled, × animator speed) the pose plays.
    float duration = 1.5f;
};

} // namespace engine
