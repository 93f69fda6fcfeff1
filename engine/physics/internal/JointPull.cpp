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

} // namespace

int JointPull::SubSteps(const std::vector<JointState*>& joints, float dt, int most)
{
    if (most <= 1 || !(dt > 0)) return 1;
    float perSecond = 0;
    for (const JointState* s : joints)
        if (s->constraint && !s->suspended && s->a && s->b)
            perSecond = std::max(perSecond, StepsPerSecond(*s));
    const float needed = std::ceil(perSecond * dt);
    if (!(needed < static_cast<float>(most))) return most; // NaN too: a broken body gets the most care
    return std::max(1, static_cast<int>(needed));
}

} // namespace engine::physics_detail
