/*
 * Sorts each new proxy by its object's flags into Bullet's own trees (active) or into m_passive,
 * and marks the passive ones with a stage value that later calls read to pick their path.
 * Whichever side leaves its stored box searches the trees of the other, and an active proxy
 * searches its own as well; two passive proxies are not paired here. Overlaps go into Bullet's
 * pair cache, and m_needcleanup makes the base class's next pass drop pairs whose boxes have
 * parted. Queries run the base version first, then add m_passive, which the base class does not
 * know.
 */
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
// Applied to each axis on its own: a move of 0.02 leads by 0.16, while 0.05 would give 0.4 and is
// cut to 0.3.
constexpr btScalar k_MaxLead = 0.3f;

// Calls `found` for each leaf of `tree` but `leaf` whose box meets `leaf`'s, in the order of
// Bullet's own tree search (new pairs enter the cache, and so the solver, in that order), without
// its pair stack and a virtual call per leaf.
template <class Found>
void ForEachOverlap(const btDbvt& tree, const btDbvtNode* leaf,
                    btAlignedObjectArray<const btDbvtNode*>& stack, Found&& found)
{
    if (!tree.m_root) return;
    const btDbvtVolume volume = leaf->volume;
    if (stack.size() < btDbvt::DOUBLE_STACKSIZE) stack.resize(btDbvt::DOUBLE_STACKSIZE);
    int depth = 1;
    stack[0] = tree.m_root;
    do
    {
        const btDbvtNode* n = stack[--depth];
        // The leaf itself turns up when the search runs on the tree that holds it, as in
        // PairActive on m_sets[0]; without this test it would pair with itself.
        if (n == leaf || !Intersect(n->volume, volume)) continue;
        if (!n->isinternal())
        {
            found(n);
            continue;
        }
        // A popped branch pushes two children, so the stack gains at most one entry per level;
        // only a very deep tree needs it to grow. The size is the bound for the indexed writes
        // below.
        if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
        stack[depth++] = n->childs[0];
        stack[depth++] = n->childs[1];
    } while (depth > 0);
}

// Puts the item at the head, with links[0] as previous and links[1] as next. Both links are
// overwritten, so an item fresh from ListRemove can go straight in.
template <class T> void ListAppend(T* item, T*& list)
{
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

// An item without a previous one is taken to be the head, so `list` must be the list the item is
// really in.
template <class T> void ListRemove(T* item, T*& list)
{
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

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
    // Resized rather than reserved, because ForEachOverlap writes by index and checks against
    // size().
    m_pairStack.resize(depth);
    if (m_rayTestStacks.size() > 0) m_rayTestStacks[0].reserve(depth); // the one a step without threads uses
    m_rayStack.reserve(depth);
    m_aabbStack.reserve(depth);
}

SplitBroadphase::~SplitBroadphase() = default;

// Objects without a user pointer count as active. The unset flags of -1 have every bit set, so
// they pass for a dormant trigger too, and it is the k_Dynamic bit that makes them active.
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
    auto* moved = static_cast<btDbvtProxy*>(leaf->data);
    ForEachOverlap(tree, leaf, m_pairStack,
                   [this, moved](const btDbvtNode* n)
                   {
                       auto* pa = static_cast<btDbvtProxy*>(n->data);
                       auto* pb = moved;
                       // The lower address goes first, as in Bullet's own tree collider, so the
                       // order within a pair does not depend on which side moved.
                       if (pa > pb) std::swap(pa, pb);
                       m_paircache->addOverlappingPair(pa, pb);
                       ++m_newpairs;
                   });
}

void SplitBroadphase::PairActive(btDbvt& tree, btDbvtProxy& moved)
{
    // Bullet's order: the tree's proxy first.
    ForEachOverlap(tree, moved.leaf, m_pairStack,
                   [this, &moved](const btDbvtNode* n)
                   {
                       m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), &moved);
                       ++m_newpairs;
                   });
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher)
{
    if (!IsPassive(userPtr))
    {
        btBroadphaseProxy* p = btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
        // The base call has already paired the proxy within the active trees; only the passive
        // side is left to search.
        PairWith(m_passive, static_cast<btDbvtProxy*>(p)->leaf);
        return p;
    }
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // Bullet uses the stages up to STAGECOUNT for its own trees and lists. One past them marks the
    // proxy as passive, and it is never linked into m_stageRoots.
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
    // The base version would take the leaf out of an active tree and unlink the proxy from a stage
    // list, neither of which holds a passive one.
    if (!IsPassive(*proxy))
    {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    m_passive.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    // Freed last, since the two removals above still read the proxy; this matches the
    // btAlignedAlloc in createProxy.
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* /*dispatcher*/)
{
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (IsPassive(*proxy))
    {
        SetPassiveAabb(*proxy, aabbMin, aabbMax);
        return;
    }
    // While the new box stays inside the stored one, the earlier pairs still stand and no tree is
    // searched.
    if (RefitActive(*proxy, aabbMin, aabbMax))
    {
        m_needcleanup = true;
        PairActive(m_sets[1], *proxy);
        PairActive(m_sets[0], *proxy);
        PairWith(m_passive, proxy->leaf);
    }
}

// Returns whether the leaf's stored box changed. Passive proxies must not come here: their stage
// would index past the end of m_stageRoots.
bool SplitBroadphase::RefitActive(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax)
{
    // Bullet's own refit of an active proxy, step for step.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    // STAGECOUNT marks a proxy that had settled into Bullet's second tree; moving brings it back
    // to the first.
    if (p.stage == STAGECOUNT)
    {
        m_sets[1].remove(p.leaf);
        p.leaf = m_sets[0].insert(aabb, &p);
    }
    else
    {
        ++m_updates_call;
        if (Intersect(p.leaf->volume, aabb))
        {
            const btVector3 delta = aabbMin - p.m_aabbMin;
            // The lead is half the box's size times m_prediction, with only its sign taken from
            // the move: a box 2 wide with a prediction of 0.1 leads by 0.1, towards the side it
            // moved to.
            btVector3 velocity(((p.m_aabbMax - p.m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            moved = m_sets[0].update(p.leaf, aabb, velocity, gDbvtMargin);
        }
        else
            m_sets[0].update(p.leaf, aabb);
        if (moved) ++m_updates_done;
    }
    // Must come before the stage is overwritten, as the old stage names the list the proxy is in.
    ListRemove(&p, m_stageRoots[p.stage]);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    p.stage = m_stageCurrent;
    ListAppend(&p, m_stageRoots[m_stageCurrent]);
    return moved;
}

void SplitBroadphase::SetPassiveAabb(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax)
{
    // Refit only when the box leaves its fattened one, as Bullet does in its own trees.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    // A box that no longer meets its stored one has jumped, so its move says nothing about the
    // next; it is reinserted below at its exact size, and `moved` stays true.
    if (Intersect(p.leaf->volume, aabb))
    {
        btVector3 lead = (aabbMin - p.m_aabbMin) * k_PassiveLead;
        lead.setMax(btVector3(-k_MaxLead, -k_MaxLead, -k_MaxLead));
        lead.setMin(btVector3(k_MaxLead, k_MaxLead, k_MaxLead));
        moved = m_passive.update(p.leaf, aabb, lead, gDbvtMargin);
    }
    else
        m_passive.update(p.leaf, aabb);
    // Stored even when the leaf is left alone, so that the next lead is measured from one move and
    // not from several.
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
    // Bullet widens each node by aabbMin and aabbMax, so the same search serves plain rays (both
    // zero) and shape sweeps.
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
    // The added 1 keeps a small tree improving when the integer division gives 0: with m_dupdates
    // at 10, 5 leaves get 1 pass and 250 get 26.
    m_passive.optimizeIncremental(1 + (m_passive.m_leaves * m_dupdates) / 100);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!m_passive.empty())
    {
        btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
        // With both its trees empty the base class reports a point at the origin. Merging that
        // would stretch a lone box from 10 to 12 into one from 0 to 12.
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
    // The base class counts only its own leaves and restarts the ids once they are gone, which
    // could hand a living passive proxy's id out again.
    if (m_passive.m_leaves == 0) btDbvtBroadphase::resetPool(dispatcher);
}

} // namespace engine::physics_detail
