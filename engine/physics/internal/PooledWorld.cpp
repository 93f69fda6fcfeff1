#include "engine/physics/internal/PooledWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/internal/BulletHeap.h"
#include "engine/physics/internal/PooledSolver.h"
#include "engine/physics/internal/SplitBroadphase.h"

namespace engine::physics_detail
{

namespace
{

// btAlignedAlloc asks for room to align the object and keep a pointer back on top of its size.
constexpr std::size_t k_AlignedExtra = sizeof(void*) + 15;

template <class Array> void Fit(Array& a, int n)
{
    if (n > a.capacity()) a.reserve(n);
}

// Shows the island finder `count` stand-in manifolds that need a response, so its list of an island's
// manifolds grows to that many (Bullet keeps the list to itself and grows it only as it fills).
class ManifoldStandIns final : public btCollisionDispatcher
{
public:
    ManifoldStandIns(btCollisionConfiguration& config, int count)
        : btCollisionDispatcher(&config), m_manifold(&m_a, &m_b, 0, 0, 0), m_count(count)
    {
    }
    int getNumManifolds() const override { return m_count; }
    btPersistentManifold* getManifoldByIndexInternal(int) override { return &m_manifold; }
    bool needsResponse(const btCollisionObject*, const btCollisionObject*) override { return true; }

private:
    btCollisionObject m_a;
    btCollisionObject m_b;
    btPersistentManifold m_manifold;
    int m_count;
};

// A world holding `count` times one stand-in body, outside any broadphase.
class BodyStandIns final : public btCollisionWorld
{
public:
    BodyStandIns(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                 btCollisionConfiguration& config, int count)
        : btCollisionWorld(&dispatcher, &broadphase, &config)
    {
        m_collisionObjects.resize(count, &m_body);
    }
    ~BodyStandIns() override { m_collisionObjects.clear(); }
    BodyStandIns(const BodyStandIns&) = delete;
    BodyStandIns& operator=(const BodyStandIns&) = delete;

private:
    btCollisionObject m_body;
};

struct NoSolve final : btSimulationIslandManager::IslandCallback
{
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
};

struct ByIsland
{
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const
    {
        return IslandBatch::IslandOf(*a) < IslandBatch::IslandOf(*b);
    }
};

} // namespace

PooledWorld::PooledWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase, PooledSolver& solver,
                         btCollisionConfiguration& config)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config), m_config(config),
      m_pooledSolver(solver), m_batch(solver, dispatcher)
{
}

void PooledWorld::Reserve(const Capacity& c)
{
    Fit(m_collisionObjects, c.objects);
    m_kinematic.Reserve(c.objects);
    Fit(m_nonStaticRigidBodies, c.bodies);
    Fit(m_sweptBodies, c.bodies);
    Fit(m_constraints, c.joints);
    Fit(m_sortedConstraints, c.joints);
    // The island finder sizes itself to the objects each step; sized once here, it keeps the room.
    m_islandManager->getUnionFind().allocate(c.objects);
    PrimeIslands(c.bodies, c.contacts);
    m_batch.Reserve(c.bodies, c.contacts, c.joints);
    m_pooledSolver.Reserve(c.bodies, c.joints, c.contacts);
    ReservePairs(c.pairs);
    // Each object in the broadphase has a proxy and a leaf of its tree; a tree has a node less
    // between its leaves.
    const auto objects = static_cast<std::size_t>(c.objects);
    BulletHeap::Reserve(sizeof(btDbvtProxy) + k_AlignedExtra, objects);
    BulletHeap::Reserve(sizeof(btDbvtNode) + k_AlignedExtra, 2 * objects);
}

// The pair cache grows its array and hash tables together, only as pairs come: stand-in pairs added
// and taken out again (last first, so the real ones keep their order) leave it that large.
void PooledWorld::ReservePairs(int pairs)
{
    auto* cache = dynamic_cast<btHashedOverlappingPairCache*>(getPairCache());
    if (!cache) return;
    const int missing = pairs - cache->getNumOverlappingPairs();
    if (missing <= 0 || pairs <= cache->getOverlappingPairArray().capacity()) return;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(missing))));
    // Negative ids: never those of a real proxy, so no real pair is found and taken out.
    std::vector<btBroadphaseProxy> stand(static_cast<std::size_t>(2 * side));
    for (int i = 0; i < 2 * side; ++i)
    {
        stand[i].m_uniqueId = -1 - i;
        stand[i].m_collisionFilterGroup = stand[i].m_collisionFilterMask = -1;
    }
    btOverlapFilterCallback* filter = cache->getOverlapFilterCallback();
    cache->setOverlapFilterCallback(nullptr);
    for (int n = 0; n < missing; ++n)
        cache->addOverlappingPair(&stand[n / side], &stand[side + n % side]);
    for (int n = missing - 1; n >= 0; --n)
        cache->removeOverlappingPair(&stand[n / side], &stand[side + n % side], nullptr);
    cache->setOverlapFilterCallback(filter);
}

// The island finder keeps its lists of an island's bodies and manifolds to itself and grows them only
// as they fill: it is shown one island of that many stand-in bodies and manifolds, in a world of
// stand-ins (no real object is woken or put to sleep), and keeps the room.
void PooledWorld::PrimeIslands(int bodies, int manifolds)
{
    if (bodies <= m_primedBodies && manifolds <= m_primedManifolds) return;
    m_primedBodies = std::max(bodies, m_primedBodies);
    m_primedManifolds = std::max(manifolds, m_primedManifolds);
    ManifoldStandIns standIns(m_config, m_primedManifolds);
    BodyStandIns world(standIns, *getBroadphase(), m_config, m_primedBodies);
    btUnionFind& islands = m_islandManager->getUnionFind();
    islands.reset(m_primedBodies);
    for (int i = 1; i < m_primedBodies; ++i)
        islands.unite(0, i);
    // Bullet keeps each element's object index where a plain union-find keeps the tree size.
    for (int i = 0; i < m_primedBodies; ++i)
        islands.getElement(i).m_sz = i;
    NoSolve none;
    m_islandManager->buildAndProcessIslands(&standIns, &world, &none);
    // Each step starts it afresh from the real objects.
    islands.allocate(0);
}

void PooledWorld::updateAabbs()
{
    if (!m_repeatMoves) return btDiscreteDynamicsWorld::updateAabbs();
    for (int i = 0; i < m_collisionObjects.size(); ++i)
    {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy && SplitBroadphase::InPassiveTree(*proxy) && !m_repeatMoves(*o)) continue;
        updateSingleAabb(o);
    }
}

void PooledWorld::saveKinematicState(btScalar timeStep)
{
    m_kinematic.Save(m_collisionObjects, timeStep);
}

void PooledWorld::createPredictiveContacts(btScalar timeStep)
{
    releasePredictiveContacts();
    // Only a body with a motion threshold can sweep ahead; Bullet would predict every dynamic body's
    // motion to find that out, and give the rest no more than their hit fraction back.
    m_sweptBodies.resizeNoInitialize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0)
            m_sweptBodies.push_back(body);
        else
            body->setHitFraction(1);
    }
    if (m_sweptBodies.size() > 0)
        createPredictiveContactsInternal(&m_sweptBodies[0], m_sweptBodies.size(), timeStep);
}

void PooledWorld::solveConstraints(btContactSolverInfo& info)
{
    // As Bullet's own, with the batches kept here.
    const int n = m_constraints.size();
    m_sortedConstraints.resize(n);
    for (int i = 0; i < n; ++i)
        m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    m_batch.Setup(info, n ? &m_sortedConstraints[0] : nullptr, n, getDebugDrawer());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &m_batch);
    m_batch.Flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

} // namespace engine::physics_detail
