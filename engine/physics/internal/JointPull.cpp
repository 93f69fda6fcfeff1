#include "engine/physics/internal/JointPull.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/JointState.h"

namespace engine::physics_detail
{

namespace
{

// Per internal step: how far a joint's anchors may move apart and how far (radians) its bodies may
// turn against each other; the solver pulls back what stays below these without a visible stretch.
constexpr float k_DriftPerStep = 0.5f;
constexpr float k_TurnPerStep = 0.5f;
// Fixed steps a joint keeps the full passes after its last hard pull, the one of the pull included:
// a knock reaches the far limbs of a doll over the next few steps.
constexpr int k_HardSteps = 5;

btVector3 AnchorVelocity(const btRigidBody& body, const btVector3& anchor)
{
    return body.getVelocityInLocalPoint(anchor - body.getCenterOfMassPosition());
}

// Internal steps one joint needs per second of simulation.
float StepsPerSecond(const JointState& s)
{
    const btRigidBody& a = *s.a->object;
    const btRigidBody& b = *s.b->object;
    if (!a.isActive() && !b.isActive()) return 0;
    // Both frames sit on the same world point while the joint holds.
    const btVector3 anchor = a.getWorldTransform() * s.frameA.getOrigin();
    const float pull = (AnchorVelocity(a, anchor) - AnchorVelocity(b, anchor)).length();
    const float turn = (a.getAngularVelocity() - b.getAngularVelocity()).length();
    return std::max(pull / k_DriftPerStep, turn / k_TurnPerStep);
}

// Whether one joint takes the hard passes in its next step, from the internal steps it alone needs.
bool TakesHardPasses(JointState& s, float needed)
{
    if (!(needed <= 1)) s.hardSteps = k_HardSteps; // NaN too: a broken body gets the most care
    if (s.hardSteps <= 0) return false;
    --s.hardSteps;
    return true;
}

} // namespace

JointPlan JointPull::Plan(const std::vector<JointState*>& joints, float dt, int mostSubSteps,
                          const JointPasses& passes)
{
    JointPlan plan;
    if (!(dt > 0)) return plan;
    float most = 0;
    for (JointState* s : joints)
    {
        if (!s->constraint || s->suspended || !s->a || !s->b) continue;
        const float needed = StepsPerSecond(*s) * dt;
        most = std::max(most, needed);
        const bool hard = passes.hard > 0 && TakesHardPasses(*s, needed);
        const int n = hard ? passes.hard : passes.quiet;
        s->constraint->setOverrideNumSolverIterations(n > 0 ? n : -1);
        plan.hardJoints += hard;
    }
    if (mostSubSteps <= 1) return plan;
    const float steps = std::ceil(most);
    if (!(steps < static_cast<float>(mostSubSteps)))
        plan.subSteps = mostSubSteps; // NaN too
    else
        plan.subSteps = std::max(1, static_cast<int>(steps));
    return plan;
}

} // namespace engine::physics_detail
