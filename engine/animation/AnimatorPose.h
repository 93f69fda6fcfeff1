#pragma once

namespace engine
{

/// The body poses the renderer knows how to draw.
enum class AnimatorPose
{
    Idle,
    Walk,
    Run,
    Cheer,
};

/// Number of AnimatorPose values.
inline constexpr int k_AnimatorPoseCount = 4;

} // namespace engine
