/*
 * Collides a compound of one child as if it were the child itself. The create function checks both
 * shapes: simple pairs get an algorithm that unwraps the compound and passes the child, at its
 * world pose, to whatever algorithm the dispatcher picks for it; other pairs go to the
 * configuration's own functions. The child algorithm is found at the first collision and lives as
 * long as its wrapper. None of this takes effect until Install has entered the create function in
 * a dispatcher's table.
 */
#include "engine/physics/internal/SingleChildCompound.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <new>

namespace engine::physics_detail
{

namespace
{

const btCompoundShape* AsCompound(const btCollisionObjectWrapper& w)
{
    const btCollisionShape* s = w.getCollisionShape();
    return s->isCompound() ? static_cast<const btCompoundShape*>(s) : nullptr;
}

// Not a compound, or a compound of one plain child.
bool Simple(const btCollisionObjectWrapper& w)
{
    // An empty compound is not simple, as there is no child 0 to read. A nested one is left out
    // too, so the child passed on is never a compound that would lead back here.
    const btCompoundShape* c = AsCompound(w);
    return !c || (c->getNumChildShapes() == 1 && !c->getChildShape(0)->isCompound());
}

// Serves one pair of objects, with a compound on either side or both. It makes no contacts itself;
// the child algorithm adds them to the result.
class SingleChildCompoundAlgorithm final : public btActivatingCollisionAlgorithm
{
public:
    SingleChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                 ebtDispatcherQueryType query)
        : btActivatingCollisionAlgorithm(info, body0, body1), m_shared(info.m_manifold), m_query(query)
    {
    }

    ~SingleChildCompoundAlgorithm() override
    {
        // Null if the pair never got as far as a collision. Otherwise the memory is the
        // dispatcher's, so the child is destroyed by hand and the block given back rather than
        // deleted.
        if (!m_child) return;
        m_child->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_child);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override
    {
        const btCompoundShape* c0 = AsCompound(*body0);
        const btCompoundShape* c1 = AsCompound(*body1);
        // The wrapper keeps a reference to its transform: it must outlive the wrapper.
        const btTransform pose0 =
            c0 ? body0->getWorldTransform() * c0->getChildTransform(0) : body0->getWorldTransform();
        const btTransform pose1 =
            c1 ? body1->getWorldTransform() * c1->getChildTransform(0) : body1->getWorldTransform();
        // The wrapper has the child's shape and pose but still the body's collision object, so
        // contacts are made for the body.
        const btCollisionObjectWrapper child0(body0, c0 ? c0->getChildShape(0) : body0->getCollisionShape(),
                                              body0->getCollisionObject(), pose0, -1, 0);
        const btCollisionObjectWrapper child1(body1, c1 ? c1->getChildShape(0) : body1->getCollisionShape(),
                                              body1->getCollisionObject(), pose1, -1, 0);
        const btCollisionObjectWrapper* w0 = c0 ? &child0 : body0;
        const btCollisionObjectWrapper* w1 = c1 ? &child1 : body1;
        // The choice depends on the shape types, known once the compounds are unwrapped. It is
        // made once and kept, so the child algorithm can hold its contacts from step to step.
        if (!m_child) m_child = m_dispatcher->findAlgorithm(w0, w1, m_shared, m_query);
        if (!m_child) return;
        // The result must see the same wrappers as the child algorithm while contacts are added.
        // The old ones are put back afterwards because the new ones are locals, gone on return,
        // while the result belongs to the caller.
        const btCollisionObjectWrapper* old0 = result->getBody0Wrap();
        const btCollisionObjectWrapper* old1 = result->getBody1Wrap();
        result->setBody0Wrap(w0);
        result->setBody1Wrap(w1);
        // Marks contacts on a compound side as coming from child 0; a plain side keeps the
        // identifiers it had.
        if (c0) result->setShapeIdentifiersA(-1, 0);
        if (c1) result->setShapeIdentifiersB(-1, 0);
        m_child->processCollision(w0, w1, dispatchInfo, result);
        result->setBody0Wrap(old0);
        result->setBody1Wrap(old1);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1; // bodies sweep themselves (continuous collision in the solver step)
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        // Before the first collision there is no child algorithm, and so nothing to list.
        if (m_child) m_child->getAllContactManifolds(manifolds);
    }

private:
    btPersistentManifold* m_shared;
    ebtDispatcherQueryType m_query;
    btCollisionAlgorithm* m_child = nullptr;
};

} // namespace

btCollisionAlgorithm*
SingleChildCompoundCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                        const btCollisionObjectWrapper* body0,
                                                        const btCollisionObjectWrapper* body1)
{
    if (!Simple(*body0) || !Simple(*body1))
    {
        const int t0 = body0->getCollisionShape()->getShapeType();
        const int t1 = body1->getCollisionShape()->getShapeType();
        // Asks the configuration, not the dispatcher: the dispatcher's table leads back to this
        // function for compounds, and the call would never end.
        btCollisionAlgorithmCreateFunc* bullets = m_query == BT_CLOSEST_POINT_ALGORITHMS
                                                      ? m_config.getClosestPointsAlgorithmCreateFunc(t0, t1)
                                                      : m_config.getCollisionAlgorithmCreateFunc(t0, t1);
        return bullets->CreateCollisionAlgorithm(info, body0, body1);
    }
    // Built in the dispatcher's memory, because whoever ends the pair gives the block back to the
    // dispatcher.
    void* mem = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildCompoundAlgorithm));
    return new (mem) SingleChildCompoundAlgorithm(info, body0, body1, m_query);
}

// The dispatcher keeps the bare pointer, so this object must outlive its use there.
void SingleChildCompoundCreateFunc::Install(btCollisionDispatcher& dispatcher)
{
    // The table is looked up by ordered types, so both orders are entered. One function can serve
    // both, as the algorithm unwraps each side on its own. Compound against compound is just
    // written twice with the same pointer.
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other)
        if (m_query == BT_CLOSEST_POINT_ALGORITHMS)
        {
            dispatcher.registerClosestPointsCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, this);
            dispatcher.registerClosestPointsCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, this);
        }
        else
        {
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, this);
            dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, this);
        }
}

} // namespace engine::physics_detail
