#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::physics_detail
{

/// Bullet's two-tree broadphase with a third tree for passive objects: kinematic bodies, static
/// scenery and dormant triggers. The pair filter never lets two of those touch, so a passive object
/// that moves is tested against the active trees only (dynamic bodies and awake triggers), and a
/// crowd of walkers costs its tree updates instead of a search through every neighbour.
/// Whether an object is passive is read from the pair filter's flags when it joins the world (every
/// change of them re-adds it).
class SplitBroadphase final : public btDbvtBroadphase
{
public:
    /// Its trees' search stacks are made at their usual depth now, not at the first search in play.
    SplitBroadphase();
    ~SplitBroadphase() override;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    /// `proxy` (one of this broadphase's) lives in the passive tree.
    static bool InPassiveTree(const btBroadphaseProxy& proxy)
    {
        return IsPassive(static_cast<const btDbvtProxy&>(proxy));
    }

private:
    static bool IsPassive(const void* userPtr);
    static bool IsPassive(const btDbvtProxy& p) { return p.stage == k_PassiveStage; }
    // Pairs `leaf` with whatever it overlaps in `tree`.
    void PairWith(btDbvt& tree, const btDbvtNode* leaf);
    // A passive proxy's new box; out of line, so the active proxies' path stays short.
    void SetPassiveAabb(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax);

    static constexpr int k_PassiveStage = STAGECOUNT + 1;
    btDbvt m_passive;
    btAlignedObjectArray<const btDbvtNode*> m_rayStack;
    btAlignedObjectArray<const btDbvtNode*> m_aabbStack;
};

} // namespace engine::physics_detail
