#include "engine/physics/internal/SplitBroadphase.h"

#include <new>
#include <utility>

#include "engine/physics/internal/PairFilter.h"

namespace engine::physics_detail
{

namespace
{

// A passive box is fattened ahead of its last move by this many such moves, at most k_MaxLead:
// a walker moving a couple of cm a step then leaves its box every several steps instead of every
// other one. Boxes only pick pairs; the narrow phase still judges every contact.
constexpr btScalar k_PassiveLead = 8;
constexpr btScalar k_MaxLead = 0.3f;

// Adds the pairs a tree search finds to the cache (the filter still judges each one).
struct PairCollector final : btDbvt::ICollide
{
    PairCollector(btDbvtBroadphase& bp) : m_bp(bp) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override
    {
        if (a == b) return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa > pb) std::swap(pa, pb);
        m_bp.m_paircache->addOverlappingPair(pa, pb);
        ++m_bp.m_newpairs;
    }
    btDbvtBroadphase& m_bp;
};

struct RayCollector final : btDbvt::ICollide
{
    explicit RayCollector(btBroadphaseRayCallback& cb) : m_cb(cb) {}
    void Process(const btDbvtNode* leaf) override { m_cb.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseRayCallback& m_cb;
};

struct AabbCollector final : btDbvt::ICollide
{
    explicit AabbCollector(btBroadphaseAabbCallback& cb) : m_cb(cb) {}
    void Process(const btDbvtNode* leaf) override { m_cb.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& m_cb;
};

} // namespace

SplitBroadphase::SplitBroadphase()
{
    constexpr int depth = btDbvt::DOUBLE_STACKSIZE;
    for (btDbvt* tree : {&m_sets[0], &m_sets[1], &m_passive})
        tree->m_stkStack.reserve(depth);
    if (m_rayTestStacks.size() > 0) m_rayTestStacks[0].reserve(depth); // the one a step without threads uses
    m_rayStack.reserve(depth);
    m_aabbStack.reserve(depth);
}

SplitBroadphase::~SplitBroadphase() = default;

bool SplitBroadphase::IsPassive(const void* userPtr)
{
    const auto* o = static_cast<const btCollisionObject*>(userPtr);
    if (!o || !o->getUserPointer()) return false;
    const int f = o->getUserIndex2(); // unset (-1) reads as dynamic: active
    const bool awakeTrigger = (f & (PairFilter::k_Trigger | PairFilter::k_Dormant)) == PairFilter::k_Trigger;
    return !(f & PairFilter::k_Dynamic) && !awakeTrigger;
}

void SplitBroadphase::PairWith(btDbvt& tree, const btDbvtNode* leaf)
{
    PairCollector collector(*this);
    tree.collideTTpersistentStack(tree.m_root, leaf, collector);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher)
{
    if (!IsPassive(userPtr))
    {
        btBroadphaseProxy* p = btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
        PairWith(m_passive, static_cast<btDbvtProxy*>(p)->leaf);
        return p;
    }
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = k_PassiveStage;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_passive.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    PairWith(m_sets[0], proxy->leaf);
    PairWith(m_sets[1], proxy->leaf);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher)
{
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!IsPassive(*proxy))
    {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    m_passive.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher)
{
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (IsPassive(*proxy))
    {
        SetPassiveAabb(*proxy, aabbMin, aabbMax);
        return;
    }
    // Bullet counts each refit it does (a proxy leaving the fixed tree is one without a count).
    const bool wasFixed = proxy->stage == STAGECOUNT;
    const unsigned refits = m_updates_done;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    if (wasFixed || m_updates_done != refits) PairWith(m_passive, proxy->leaf);
}

void SplitBroadphase::SetPassiveAabb(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax)
{
    // Refit only when the box leaves its fattened one, as Bullet does in its own trees.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    if (Intersect(p.leaf->volume, aabb))
    {
        btVector3 lead = (aabbMin - p.m_aabbMin) * k_PassiveLead;
        lead.setMax(btVector3(-k_MaxLead, -k_MaxLead, -k_MaxLead));
        lead.setMin(btVector3(k_MaxLead, k_MaxLead, k_MaxLead));
        moved = m_passive.update(p.leaf, aabb, lead, gDbvtMargin);
    }
    else
        m_passive.update(p.leaf, aabb);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    if (!moved) return;
    m_needcleanup = true;
    PairWith(m_sets[0], p.leaf);
    PairWith(m_sets[1], p.leaf);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax)
{
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayCollector collector(rayCallback);
    m_passive.rayTestInternal(m_passive.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                              rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, m_rayStack,
                              collector);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback)
{
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    AabbCollector collector(callback);
    m_passive.collideTVNoStackAlloc(m_passive.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), m_aabbStack,
                                    collector);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_passive.optimizeIncremental(1 + (m_passive.m_leaves * m_dupdates) / 100);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!m_passive.empty())
    {
        btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
        if (m_sets[0].empty() && m_sets[1].empty())
            bounds = m_passive.m_root->volume;
        else
            Merge(bounds, m_passive.m_root->volume, bounds);
        aabbMin = bounds.Mins();
        aabbMax = bounds.Maxs();
    }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher)
{
    if (m_passive.m_leaves == 0) btDbvtBroadphase::resetPool(dispatcher);
}

} // namespace engine::physics_detail
