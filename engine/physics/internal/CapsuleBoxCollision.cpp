/*
 * Computes capsule-box contacts directly and feeds them to Bullet as a collision algorithm. In the
 * box's space the capsule is a segment with a radius, so spheres at both ends and at the point
 * nearest the box give up to three contacts. Install registers the create function with the
 * dispatcher, which then uses it to build an algorithm for such a pair; processCollision takes the
 * capsule into box space and the contacts back to the world.
 */
#include "engine/physics/internal/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>
#include <new>

namespace engine::physics_detail
{

namespace
{

// Alternating projections between the segment and the box converge on their closest points.
constexpr int k_ProjectionRounds = 6;
// Points of the segment closer than this along it make the same contact.
constexpr btScalar k_SameShare = 0.05f;

// Closest point to p in a box centred on the origin; a p inside comes back unchanged, which
// PointContact relies on to tell inside from outside.
btVector3 Clamp(const btVector3& p, const btVector3& half)
{
    return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
            std::clamp(p.z(), -half.z(), half.z())};
}

btScalar SegmentParameter(const btVector3& a, const btVector3& ab, const btVector3& p)
{
    const btScalar len2 = ab.length2();
    // 0 is a and 1 is b. A segment of almost no length yields 0 instead of a division by zero.
    return len2 > SIMD_EPSILON ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
}

// The contact of a sphere of `radius` at `p` with the box.
CapsuleBoxContact PointContact(const btVector3& p, btScalar radius, const btVector3& half)
{
    const btVector3 q = Clamp(p, half);
    const btVector3 d = p - q;
    const btScalar len = d.length();
    // The distance is negative on overlap: with half (1, 1, 1), p = (1.3, 0, 0) and radius 0.5,
    // len is 0.3 and the distance -0.2.
    if (len > SIMD_EPSILON) return {q, d / len, len - radius};
    // Inside: out through the nearest face.
    int axis = 0;
    // Looks for the axis with the least way out; on a tie the earlier axis stays. With half (1, 1,
    // 1), p = (0.9, 0, 0) and radius 0.5, depth is 0.1 along X and the distance -0.6.
    btScalar depth = half[0] - std::fabs(p[0]);
    for (int i = 1; i < 3; ++i)
        if (half[i] - std::fabs(p[i]) < depth)
        {
            depth = half[i] - std::fabs(p[i]);
            axis = i;
        }
    btVector3 n(0, 0, 0);
    // A zero coordinate counts as positive, so the normal always has unit length.
    n[axis] = p[axis] < 0 ? -1 : 1;
    btVector3 onBox = p;
    onBox[axis] = n[axis] * half[axis];
    return {onBox, n, -depth - radius};
}

} // namespace

int CapsuleBoxContacts(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& half,
                       btScalar maxDistance, CapsuleBoxContact out[3])
{
    const btVector3 ab = b - a;
    // Starting in the middle keeps t at 0.5 when the segment lies parallel to a face with its
    // middle over it.
    btScalar t = 0.5f;
    for (int i = 0; i < k_ProjectionRounds; ++i)
        t = SegmentParameter(a, ab, Clamp(a + ab * t, half));
    const btScalar params[3] = {0, 1, t};
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        // So near an end, t would repeat that end's contact. It is the last entry, so leaving the
        // loop skips nothing else.
        if (i == 2 && (t < k_SameShare || t > 1 - k_SameShare)) break;
        const CapsuleBoxContact c = PointContact(a + ab * params[i], radius, half);
        if (c.distance < maxDistance) out[count++] = c;
    }
    return count;
}

namespace
{

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm
{
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1), m_manifold(info.m_manifold)
    {
    }

    ~CapsuleBoxAlgorithm() override
    {
        // A manifold passed in through the construction info belongs to someone else and is not
        // released here.
        if (m_ownManifold && m_manifold) m_dispatcher->releaseManifold(m_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override
    {
        if (!m_manifold)
        {
            m_manifold =
                m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            m_ownManifold = true;
        }
        result->setPersistentManifold(m_manifold);
        // The pair arrives in either order, as Install registers both.
        const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
        const btCollisionObjectWrapper* boxWrap = capsuleFirst ? body1 : body0;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();
        // The capsule's segment in the box's space.
        btVector3 axis(0, 0, 0);
        // getHalfHeight leaves out the round caps, so the segment ends at the cap centres.
        axis[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btTransform toBox = boxPose.inverseTimes(capsulePose);
        const btScalar radius = capsule->getRadius();
        CapsuleBoxContact contacts[3];
        const int count =
            CapsuleBoxContacts(toBox(-axis), toBox(axis), radius, box->getHalfExtentsWithMargin(),
                               m_manifold->getContactBreakingThreshold(), contacts);
        const btMatrix3x3& basis = boxPose.getBasis();
        for (int i = 0; i < count; ++i)
        {
            const btVector3 normal = basis * contacts[i].normal; // box towards capsule
            const btVector3 onBox = boxPose(contacts[i].onBox);
            // Bullet wants the point on the second body and the normal pointing to the first. With
            // the box first, the normal is flipped and the point moved along it by the distance,
            // onto the capsule's surface.
            if (capsuleFirst)
                result->addContactPoint(normal, onBox, contacts[i].distance);
            else
                result->addContactPoint(-normal, onBox + normal * contacts[i].distance, contacts[i].distance);
        }
        // Drops old points that have moved apart; a manifold from outside is left to its owner.
        if (m_ownManifold) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1; // bodies sweep themselves (continuous collision in the solver step)
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (m_manifold && m_ownManifold) manifolds.push_back(m_manifold);
    }

private:
    btPersistentManifold* m_manifold;
    bool m_ownManifold = false;
};

} // namespace

btCollisionAlgorithm*
CapsuleBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
{
    // The memory is the dispatcher's, so the object is built in place and must go back through the
    // dispatcher, not delete.
    void* mem = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (mem) CapsuleBoxAlgorithm(info, body0, body1);
}

void CapsuleBoxCreateFunc::Install(btCollisionDispatcher& dispatcher)
{
    // The dispatcher keeps the bare pointer, so this object must outlive its use there.
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, this);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, this);
}

} // namespace engine::physics_detail
