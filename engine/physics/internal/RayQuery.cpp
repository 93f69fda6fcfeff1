/*
 * Finds the first collider along a ray. The ray is cut to the broadphase's bounds, Bullet casts
 * what is left with a callback that filters by layer and trigger, and the hit object's proxy
 * together with the child index leads back to the engine's collider. The hit is filled in only
 * after each of these steps has succeeded, so a false return leaves the caller's value as it was.
 */
#include "engine/physics/internal/RayQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine::physics_detail
{

namespace
{

struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback
{
    ClosestHit(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), m_layerMask(mask), m_triggers(triggers)
    {
    }

    // Bullet's default test also checks the ray's own group against each object's mask: test only layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!(proxy->m_collisionFilterGroup & m_layerMask)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return m_triggers || obj->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // Bullet gives a compound's child in the triangle index. A nearer hit overwrites it along
        // with the object kept by the base class, so the two belong together; -1 means the hit
        // came without shape info.
        m_childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    int m_layerMask;
    bool m_triggers;
    int m_childIndex = -1;
};

} // namespace

bool RayQuery::Closest(btCollisionWorld& world, const Ray& ray, float length, int layerMask,
                       bool includeTriggers, RaycastHit& hit)
{
    const btVector3 from = ToBt(ray.origin);
    const btVector3 dir = ToBt(ray.direction.Normalized());
    if (dir.isZero()) return false;
    // A hit's distance is a fraction of the ray: keep the ray no longer than the world, or far hits lose
    // precision.
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    float enter = 0, exit = length;
    for (int i = 0; i < 3; ++i)
    {
        // Parallel to this pair of planes: the ray lies between them for its whole length or
        // never, and the division below would blow up.
        if (std::fabs(dir[i]) < 1e-12f)
        {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - from[i]) / dir[i], t1 = (hi[i] - from[i]) / dir[i];
        // Going down the axis, the far plane is met first: from 10 with direction -1 and bounds 0
        // to 4, the distances 10 and 6 become 6 and 10.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // Also true when the bounds lie behind the origin (exit below 0) or start past the wanted
    // length.
    if (enter > exit) return false;
    // The spare unit keeps a hit right at the bounds off the ray's very end: a length of 10000
    // with an exit at 40 casts 41.
    length = std::min(length, exit + 1.0f);
    const btVector3 to = from + dir * length;
    ClosestHit cb(from, to, layerMask, includeTriggers);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const auto* proxy = static_cast<const BodyProxy*>(cb.m_collisionObject->getUserPointer());
    ColliderState* state = proxy ? proxy->ColliderAt(cb.m_childIndex) : nullptr;
    if (!state) return false;
    Collider& c = state->Owner();
    hit.collider = Ref<Collider>(&c);
    hit.rigidBody = Ref<RigidBody>(c.AttachedRigidBody());
    hit.object = Ref<SceneObject>(&c.GetObject());
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction is of the shortened ray, so it must be multiplied by the cut length: 0.5 of 41
    // is 20.5.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

} // namespace engine::physics_detail
