/*
 * Hands a Registry the names and fields of the animation types; each component lists its own
 * fields in its static Register.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/PoseFollower.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/data/Registry.h"

namespace engine
{

void RegisterAnimationTypes(Registry& r)
{
    // The enum goes in ahead of the records and of Animator, which have fields of its type. A new
    // pose needs a row here, a larger k_AnimatorPoseCount and its own cycle length in Animator.
    r.Enum<AnimatorPose>("AnimatorPose", {{"Idle", AnimatorPose::Idle},
                                          {"Walk", AnimatorPose::Walk},
                                          {"Run", AnimatorPose::Run},
                                          {"Cheer", AnimatorPose::Cheer}});
    r.Struct<AnimatorPoseRule>("AnimatorPoseRule")
        .Field("flag", &AnimatorPoseRule::flag)
        .Field("pose", &AnimatorPoseRule::pose);
    r.Struct<AnimatorTriggerRule>("AnimatorTriggerRule")
        .Field("trigger", &AnimatorTriggerRule::trigger)
        .Field("pose", &AnimatorTriggerRule::pose)
        .Field("duration", &AnimatorTriggerRule::duration);
    Animator::Register(r);
    AnimationPlayer::Register(r);
    PoseFollower::Register(r);
}

} // namespace engine
