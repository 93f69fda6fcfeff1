#pragma once
#include <vector>

namespace engine::physics_detail
{

class JointState;

/// Solver passes of a joint pulled hard and of one whose bodies move together (0: the world's count).
struct JointPasses
{
    int hard = 0;
    int quiet = 0;
};

/// What a fixed step gives the linked bodies of the world.
struct JointPlan
{
    int subSteps = 1;   ///< internal steps
    int hardJoints = 0; ///< joints at the full solver passes
};

/// How hard linked bodies pull at their joints, and the internal steps and solver passes that keep
/// them together.
class JointPull
{
public:
    /// Plans a fixed step of `dt` seconds. The internal steps, 1 up to `mostSubSteps`, are enough that
    /// within one internal step no joint's anchors move far apart and no joint's bodies turn far
    /// against each other (a limb whirled round its pivot drifts off it by the turn's chord). Each
    /// joint in Bullet gets the hard solver passes in a step where it alone would need more than
    /// one internal step and a few steps after (the shock of a fling or a landing runs through the
    /// doll), and the quiet passes while its bodies move together (a doll drifting down or lying
    /// still: the last step's impulses, which the solver starts from, all but hold it already).
    /// Joints out of Bullet or between bodies at rest need 1 step.
    static JointPlan Plan(const std::vector<JointState*>& joints, float dt, int mostSubSteps,
                          const JointPasses& passes);
};

} // namespace engine::physics_detail
