#pragma once
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine::physics_detail
{

/// Broadphase filter: layer groups and masks both ways, never a body with the triggers it carries,
/// never two objects without a rigid body (nothing would be reported or pushed), never a body without
/// colliders, and, unless a trigger is involved, never two objects the world does not move (kinematic
/// and static ones only report collisions with dynamic bodies), and a dormant trigger only with an
/// awake one.
class PairFilter final : public btOverlapFilterCallback
{
public:
    /// What the filter needs to know of a proxy, kept on its Bullet object while it is in the world.
    enum Flag : int
    {
        k_Dynamic = 1,
        k_Trigger = 2,
        k_Dormant = 4,
        k_RigidBody = 8,
        k_Hollow = 16,
    };
    /// The flags of `b` as it is now (stored when it joins the world: every change re-adds it).
    static int FlagsOf(const BodyProxy& b)
    {
        const bool trigger = b.IsTrigger();
        return (b.IsDynamic() ? k_Dynamic : 0) | (trigger ? k_Trigger : 0) |
               (trigger && b.lone->dormant ? k_Dormant : 0) | (b.HasRigidBody() ? k_RigidBody : 0) |
               (b.IsHollow() ? k_Hollow : 0);
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* b0 = static_cast<const BodyProxy*>(o0->getUserPointer());
        const auto* b1 = static_cast<const BodyProxy*>(o1->getUserPointer());
        if (!b0 || !b1) return true;
        const int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
        // Most pairs in a crowd are two bodies the world does not move: turned away first.
        if (!((f0 | f1) & (k_Dynamic | k_Trigger))) return false;
        if ((f0 | f1) & k_Hollow) return false;
        if (!((f0 | f1) & k_RigidBody)) return false;
        if (!FlagsAllowDormancy(f0, f1)) return false;
        return b0->OwnerKey() != b1->OwnerKey();
    }

    /// What a query on behalf of `own` (a sweep, an overlap test) may report of `proxy`: its object,
    /// or null when their layers (`group` and `mask` as own's proxy has them), a shared owner or
    /// dormancy keep them apart.
    static const BodyProxy* QueryTarget(const BodyProxy& own, int group, int mask,
                                        const btBroadphaseProxy& proxy)
    {
        if (!(proxy.m_collisionFilterGroup & mask) || !(group & proxy.m_collisionFilterMask)) return nullptr;
        const auto* obj = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const auto* target = static_cast<const BodyProxy*>(obj->getUserPointer());
        if (!target || target->OwnerKey() == own.OwnerKey() || !DormancyAllows(own, *target)) return nullptr;
        return target;
    }

    /// A dormant trigger pairs only with an awake one.
    static bool DormancyAllows(const BodyProxy& x, const BodyProxy& y)
    {
        return FlagsAllowDormancy(FlagsOf(x), FlagsOf(y));
    }

private:
    static bool FlagsAllowDormancy(int f0, int f1)
    {
        const auto awake = [](int f) { return (f & (k_Trigger | k_Dormant)) == k_Trigger; };
        return !((f0 & k_Dormant) && !awake(f1)) && !((f1 & k_Dormant) && !awake(f0));
    }
};

} // namespace engine::physics_detail
