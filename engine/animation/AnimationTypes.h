#pragma once

namespace engine
{

class Registry;

/// Registers the animation components, their records and the AnimatorPose enum for scene data.
void RegisterAnimationTypes(Registry& r);

} // namespace engine
