#pragma once
#include <vector>

namespace engine::physics_detail
{

class JointState;

/// How hard linked bodies pull at their joints, and the internal steps that keep them together.
class JointPull
{
public:
    /// Internal steps for a fixed step of `dt` seconds, 1 up to `most`: enough that within one
    /// internal step no joint's anchors move far apart and no joint's bodies turn far against each
    /// other (a limb whirled round its pivot drifts off it by the turn's chord). Joints out of
    /// Bullet or between bodies at rest need 1.
    static int SubSteps(const std::vector<JointState*>& joints, float dt, int most);
};

} // namespace engine::physics_detail
