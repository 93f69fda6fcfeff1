/*
 * Casts each convex shape of a fast body from its last tick's pose to its present one and hands
 * the colliders it crossed to the ContactTracker as swept pairs. Sweep picks the shapes,
 * SweepShape runs Bullet's convex sweep, and SweepCallback filters targets by the pair rules
 * before any hit is recorded.
 */
#include "engine/physics/internal/TriggerSweeper.h"

#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PairFilter.h"

namespace engine::physics_detail
{

namespace
{

// Collects every hit along the sweep (never narrows the closest fraction).
struct SweepCallback final : btCollisionWorld::ConvexResultCallback
{
    SweepCallback(BodyProxy& body, ColliderState& swept, ContactTracker& tracker)
        : m_body(body), m_swept(swept), m_tracker(tracker)
    {
        // Read from the body's broadphase handle, which must exist; MovedFar turns away bodies
        // without one.
        m_collisionFilterGroup = body.object->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = body.object->getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const BodyProxy* target = PairFilter::QueryTarget(
            m_swept.lone ? *m_swept.lone : m_body, m_collisionFilterGroup, m_collisionFilterMask, *proxy);
        if (!target) return false;
        // The body's own ragdoll parts are not in its way.
        const BodyProxy* targetBody = target->attachedTo ? target->attachedTo : target;
        // Group 0 means no joints, so two unjointed bodies do not count as linked. A carried
        // trigger is judged by its carrier's group.
        if (m_body.jointGroup != 0 && targetBody->jointGroup == m_body.jointGroup) return false;
        // A swept trigger takes any target, while a solid shape takes only those without contact
        // response.
        return m_swept.IsTrigger() || !target->object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override
    {
        const auto* target = static_cast<const BodyProxy*>(r.m_hitCollisionObject->getUserPointer());
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderState* other = target->ColliderAt(index)) m_tracker.AddSweptPair(m_swept, *other);
        // m_closestHitFraction is left as it was, so a hit at 0.2 does not hide another object's
        // at 0.7.
        return r.m_hitFraction;
    }

    BodyProxy& m_body;
    ColliderState& m_swept;
    ContactTracker& m_tracker;
};

void SweepShape(btCollisionWorld& world, BodyProxy& body, ColliderState& swept, const btTransform& from,
                const btTransform& to, ContactTracker& tracker)
{
    btConvexShape* shape = swept.Convex();
    // Bullet can sweep only convex shapes; others are passed over.
    if (!shape) return;
    SweepCallback cb(body, swept, tracker);
    world.convexSweepTest(shape, from * swept.local, to * swept.local, cb, 0);
}

} // namespace

void TriggerSweeper::Sweep(btCollisionWorld& world, BodyProxy& body, ContactTracker& tracker)
{
    if (!MovedFar(body)) return; // kinematic bodies go where they are put; slow ones are met anyway
    const btTransform& to = body.object->getWorldTransform();
    // Still the previous pose, because PostTick updates lastTick only after this call.
    const btTransform& from = body.lastTick;
    for (ColliderState* c : body.children)
        SweepShape(world, body, *c, from, to, tracker);
    for (ColliderState* c : body.triggers)
        if (c->lone && c->lone->inWorld) SweepShape(world, body, *c, from, to, tracker);
}

} // namespace engine::physics_detail
