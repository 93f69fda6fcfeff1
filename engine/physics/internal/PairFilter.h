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
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* b0 = static_cast<const BodyProxy*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b1 = static_cast<const BodyProxy*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!b0 || !b1) return true;
        if (b0->OwnerKey() == b1->OwnerKey()) return false;
        if (b0->IsHollow() || b1->IsHollow()) return false;
        if (!(b0->HasRigidBody() || b1->HasRigidBody())) return false;
        if (!DormancyAllows(*b0, *b1)) return false;
        return b0->IsDynamic() || b1->IsDynamic() || b0->IsTrigger() || b1->IsTrigger();
    }

    /// A dormant trigger pairs only with an awake one.
    static bool DormancyAllows(const BodyProxy& x, const BodyProxy& y)
    {
        return !(Dormant(x) && !AwakeTrigger(y)) && !(Dormant(y) && !AwakeTrigger(x));
    }

private:
    static bool Dormant(const BodyProxy& b) { return b.lone && b.lone->dormant && b.lone->IsTrigger(); }
    static bool AwakeTrigger(const BodyProxy& b) { return b.lone && !b.lone->dormant && b.lone->IsTrigger(); }
};

} // namespace engine::physics_detail
