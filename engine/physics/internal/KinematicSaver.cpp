#include "engine/physics/internal/KinematicSaver.h"

#include <cstring>

namespace engine::physics_detail
{

namespace
{

bool SameBasis(const btMatrix3x3& a, const btMatrix3x3& b)
{
    for (int r = 0; r < 3; ++r)
        if (std::memcmp(&a[r][0], &b[r][0], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

} // namespace

void KinematicSaver::Reserve(int objects)
{
    if (objects > m_memos.size()) m_memos.resize(objects);
}

void KinematicSaver::Save(const btAlignedObjectArray<btCollisionObject*>& objects, btScalar timeStep)
{
    if (objects.size() > m_memos.size()) m_memos.resize(objects.size());
    for (int i = 0; i < objects.size(); ++i)
    {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            SaveOne(*body, m_memos[i], timeStep);
    }
}

void KinematicSaver::SaveOne(btRigidBody& body, StillTurn& memo, btScalar timeStep)
{
    const btTransform& from = body.getInterpolationWorldTransform();
    const btTransform& to = body.getWorldTransform();
    // A body moved through a motion state is read by Bullet itself, and a zero step changes nothing.
    const bool plain = timeStep != 0 && !body.getMotionState();
    const bool still = plain && SameBasis(from.getBasis(), to.getBasis());
    if (still && memo.known && memo.step == timeStep && SameBasis(to.getBasis(), memo.basis))
    {
        // Bullet's own sum for the move; the turn depends on nothing but the basis and the step.
        const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
        body.setLinearVelocity(linear);
        body.setAngularVelocity(memo.angular);
        body.setInterpolationLinearVelocity(linear);
        body.setInterpolationAngularVelocity(memo.angular);
        body.setInterpolationWorldTransform(to);
        return;
    }
    body.saveKinematicState(timeStep);
    memo.known = still;
    memo.basis = to.getBasis();
    memo.angular = body.getAngularVelocity();
    memo.step = timeStep;
}

} // namespace engine::physics_detail
