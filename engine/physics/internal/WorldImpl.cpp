#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/BulletHeap.h"
#include "engine/physics/internal/CapsuleBoxCollision.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/JointBuilder.h"
#include "engine/physics/internal/JointPull.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/Poses.h"
#include "engine/physics/internal/RayQuery.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/SingleChildCompound.h"
#include "engine/physics/internal/SplitBroadphase.h"
#include "engine/physics/internal/TriggerSweeper.h"
#include "engine/physics/internal/WorldSync.h"

namespace engine::physics_detail
{

namespace
{

constexpr float k_MaxRayLength = 1e5f;
constexpr int k_ManifoldPool = 8192;
constexpr int k_AlgorithmPool = 16384;
// Room made per known body for the contact points of a step, and per object for broadphase pairs.
constexpr int k_ContactsPerBody = 4;
constexpr int k_PairsPerObject = 2;

// Bullet allocates with malloc unless told otherwise: route it through operator new, like the rest of
// the program, so allocation counts include it, and keep the small blocks it frees for reuse. Set
// before main, ahead of any Bullet allocation.
[[maybe_unused]] const bool g_bulletAllocRouted = []
{
    btAlignedAllocSetCustom(&BulletHeap::Allocate, &BulletHeap::Free);
    return true;
}();

int DepthOf(const Transform& t)
{
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

template <class T> void SwapRemove(std::vector<T*>& list, T& item)
{
    const std::size_t i = item.knownIndex;
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->knownIndex = i;
    list.pop_back();
}

} // namespace

WorldImpl::DeliveryHold::~DeliveryHold()
{
    if (--m_w.m_holdDepth == 0) m_w.m_contacts.Deliver();
}

WorldImpl::WorldImpl()
{
    // Pools sized for a crowd: past them Bullet allocates every new pair and manifold on the heap.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = k_ManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = k_AlgorithmPool;
    m_config = std::make_unique<btDefaultCollisionConfiguration>(info);
    m_dispatcher = std::make_unique<PooledDispatcher>(*m_config, &ContactTracker::MightBeHeard);
    m_singleChild = std::make_unique<SingleChildCompoundCreateFunc>(*m_config, BT_CONTACT_POINT_ALGORITHMS);
    m_singleChild->Install(*m_dispatcher);
    m_singleChildQueries =
        std::make_unique<SingleChildCompoundCreateFunc>(*m_config, BT_CLOSEST_POINT_ALGORITHMS);
    m_singleChildQueries->Install(*m_dispatcher);
    m_capsuleBox = std::make_unique<CapsuleBoxCreateFunc>();
    m_capsuleBox->Install(*m_dispatcher);
    m_broadphase = std::make_unique<SplitBroadphase>();
    m_solver = std::make_unique<PooledSolver>();
    m_world = std::make_unique<PooledWorld>(*m_dispatcher, *m_broadphase, *m_solver, *m_config);
    m_world->getPairCache()->setOverlapFilterCallback(&m_filter);
    m_world->setGravity(m_gravity);
    m_world->setInternalTickCallback(&WorldImpl::PreTickThunk, this, true);
    m_world->setInternalTickCallback(&WorldImpl::PostTickThunk, this, false);
}

WorldImpl::~WorldImpl()
{
    // Components may outlive the world: cut every link so their destructors leave it alone.
    m_contacts.Clear();
    for (JointState* s : m_joints)
    {
        if (s->constraint && !s->suspended) m_world->removeConstraint(s->constraint.get());
        s->constraint.reset();
        s->spare.reset();
        s->a = s->b = nullptr;
        s->world = nullptr;
        s->enabled = false;
    }
    for (ColliderState* s : m_colliders)
    {
        if (s->lone)
        {
            RemoveObject(*s->lone);
            s->lone->attachedTo = nullptr;
        }
        s->body = nullptr;
        s->world = nullptr;
        s->enabled = s->bindQueued = false;
    }
    for (ColliderState* s : m_switchedOff)
        s->world = nullptr;
    for (BodyProxy* b : m_bodies)
    {
        RemoveObject(*b);
        b->object->setCollisionShape(EmptyShape());
        b->compound.reset();
        b->children.clear();
        b->triggers.clear();
        b->world = nullptr;
        b->enabled = b->addQueued = false;
    }
}

// ---- registration -------------------------------------------------------------------------------

void WorldImpl::Know(BodyProxy& p)
{
    if (p.world == this) return;
    p.world = this;
    p.knownIndex = m_bodies.size();
    m_bodies.push_back(&p);
}

void WorldImpl::EnableBody(RigidBody& rb)
{
    BodyProxy& p = rb.Proxy();
    Know(p);
    p.enabled = true;
    if (!p.addQueued)
    {
        p.addQueued = true;
        m_addQueue.push_back(&p);
    }
    // Colliders below may be static scenery or belong to an upper body until now.
    m_scratch.clear();
    rb.GetObject().GetComponentsInChildren<Collider>(m_scratch);
    for (Collider* c : m_scratch)
        if (c->State().world == this && c->State().enabled) QueueBind(c->State());
    m_writeOrderDirty = true;
}

void WorldImpl::DisableBody(BodyProxy& p)
{
    DeliveryHold hold(*this);
    p.enabled = false;
    if (p.addQueued)
    {
        std::erase(m_addQueue, &p);
        p.addQueued = false;
    }
    RemoveBodyFromWorld(p);
    if (p.rigidBody->IsDestroying()) DetachAll(p);
    m_writeOrderDirty = true;
}

void WorldImpl::ForgetBody(BodyProxy& p)
{
    if (p.enabled) DisableBody(p);
    DetachAll(p);
    SwapRemove(m_bodies, p);
    p.world = nullptr;
    m_writeOrderDirty = true;
}

void WorldImpl::DetachAll(BodyProxy& b)
{
    // Its colliders go back to the queue and find a new owner (an upper body, or none).
    for (ColliderState* c : b.children)
    {
        c->body = nullptr;
        if (c->enabled) QueueBind(*c);
    }
    for (ColliderState* c : b.triggers)
    {
        c->body = nullptr;
        c->lone->attachedTo = nullptr;
        RemoveObject(*c->lone);
        if (c->enabled) QueueBind(*c);
    }
    b.children.clear();
    b.triggers.clear();
    m_movingDirty = true;
    RebuildBody(b);
}

void WorldImpl::EnableCollider(Collider& c)
{
    ColliderState& s = c.State();
    // New here, or made switched off and now on for the first time (numbered only now, so pairs
    // keep the order of their colliders' first use).
    if (s.world != this || s.id == 0)
    {
        SwapRemove(m_switchedOff, s);
        s.world = this;
        s.id = m_nextId++;
        s.knownIndex = m_colliders.size();
        m_colliders.push_back(&s);
    }
    s.enabled = true;
    QueueBind(s);
}

void WorldImpl::DisableCollider(ColliderState& s)
{
    Forget(s, true);
}

void WorldImpl::PrepareSwitchedOff(ColliderState& s)
{
    // Made switched off (a ragdoll's limbs): the world makes room for it, and its shape and room in
    // its body's list are made now, so switching it on at a fling allocates nothing. It is kept apart
    // from the colliders in use, which every step walks.
    if (s.world != this)
    {
        s.world = this;
        s.knownIndex = m_switchedOff.size();
        m_switchedOff.push_back(&s);
    }
    if (s.shape) return;
    const Collider& c = s.Owner();
    const ShapeParams params = c.Shape();
    if (params.kind == ShapeKind::Mesh) return;
    ShapeBuilder::Build(c, params, c.GetTransform().LossyScale(), s);
    if (RigidBody* rb = c.AttachedRigidBody(); rb && !c.isTrigger)
        rb->Proxy().children.reserve(rb->Proxy().children.size() + 1);
}

void WorldImpl::ForgetCollider(ColliderState& s)
{
    Forget(s, false);
    SwapRemove(m_colliders, s);
    SwapRemove(m_switchedOff, s);
    s.world = nullptr;
}

void WorldImpl::SetDormant(ColliderState& s, bool dormant)
{
    if (s.dormant == dormant) return;
    s.dormant = dormant;
    if (!s.lone || !s.lone->inWorld) return;
    // The broadphase judges a pair only when it starts: re-add so every overlap is judged again.
    m_contacts.Forget(s, false);
    QuietOverlaps(s);
    Readd(*s.lone);
}

namespace
{

// Collects the colliders a lone trigger overlaps where it stands, under the pairing rules it has now.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback
{
    OverlapCallback(ColliderState& trigger, ContactTracker& tracker) : m_trigger(trigger), m_tracker(tracker)
    {
        const btBroadphaseProxy* own = trigger.lone->object->getBroadphaseHandle();
        m_collisionFilterGroup = own->m_collisionFilterGroup;
        m_collisionFilterMask = own->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return PairFilter::QueryTarget(*m_trigger.lone, m_collisionFilterGroup, m_collisionFilterMask,
                                       *proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        if (cp.getDistance() > 0) return 0;
        const bool ownFirst = w0->getCollisionObject() == m_trigger.lone->object.get();
        const btCollisionObject* other = (ownFirst ? w1 : w0)->getCollisionObject();
        const auto* target = static_cast<const BodyProxy*>(other->getUserPointer());
        if (ColliderState* c = target ? target->ColliderAt(ownFirst ? cp.m_index1 : cp.m_index0) : nullptr)
            m_tracker.QuietPair(m_trigger, *c);
        return 0;
    }

    ColliderState& m_trigger;
    ContactTracker& m_tracker;
};

} // namespace

void WorldImpl::QuietOverlaps(ColliderState& s)
{
    // Overlaps a trigger has when it wakes or falls dormant were there all along: they go on without
    // an enter. Only those: what the next tick brings on top is news (a fling into a wagon).
    OverlapCallback overlaps(s, m_contacts);
    m_world->contactTest(s.lone->object.get(), overlaps);
}

void WorldImpl::Forget(ColliderState& s, bool report)
{
    DeliveryHold hold(*this);
    s.enabled = false;
    if (s.bindQueued)
    {
        std::erase(m_bindQueue, &s);
        s.bindQueued = false;
    }
    Unbind(s);
    m_contacts.Forget(s, report);
}

void WorldImpl::EnableJoint(Joint& j)
{
    JointState& s = j.State();
    if (s.world != this)
    {
        s.world = this;
        s.knownIndex = m_joints.size();
        m_joints.push_back(&s);
    }
    s.enabled = true;
    m_bodiesChanged = m_liveJointsDirty = true;
}

void WorldImpl::DisableJoint(JointState& s)
{
    s.enabled = false;
    m_liveJointsDirty = true;
    Unlink(s);
}

void WorldImpl::ForgetJoint(JointState& s)
{
    DisableJoint(s);
    SwapRemove(m_joints, s);
    s.world = nullptr;
    m_liveJointsDirty = true;
}

// ---- binding colliders to Bullet objects ----------------------------------------------------------

void WorldImpl::QueueBind(ColliderState& s)
{
    if (s.bindQueued) return;
    s.bindQueued = true;
    m_bindQueue.push_back(&s);
}

btTransform WorldImpl::LocalInBody(const Collider& c, const RigidBody& rb) const
{
    if (&c.GetObject() == &rb.GetObject())
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(Vector3::Scale(c.center, c.GetTransform().LossyScale())));
    return PoseOf(rb.GetTransform()).inverseTimes(ColliderPose(c));
}

void WorldImpl::Bind(ColliderState& s)
{
    s.bindQueued = false;
    Unbind(s);
    if (!s.enabled) return;
    Collider& c = s.Owner();
    const ShapeParams params = c.Shape();
    const Vector3 scale = c.GetTransform().LossyScale();
    // A collider switched off and on again (a ragdoll's limbs) keeps the shape it had.
    const bool same =
        s.shape && params.kind != ShapeKind::Mesh && params == s.applied && scale == s.appliedScale;
    if (!same) ShapeBuilder::Build(c, params, scale, s);
    s.appliedTrigger = c.isTrigger;
    if (!s.shape) return;
    RigidBody* rb = params.kind == ShapeKind::Mesh ? nullptr : c.AttachedRigidBody();
    BodyProxy* target = rb ? &rb->Proxy() : nullptr;
    if (target) Know(*target);
    s.onBodyObject = target && &c.GetObject() == &rb->GetObject();
    if (target) s.localStamp = c.GetTransform().ChangeStampBelow(rb->GetTransform());
    if (target && !s.appliedTrigger)
    {
        s.local = LocalInBody(c, *rb);
        s.body = target;
        target->children.push_back(&s);
        RebuildBody(*target);
        return;
    }
    if (!s.lone) s.lone = std::make_unique<BodyProxy>(nullptr, &s);
    BodyProxy& lone = *s.lone;
    lone.attachedTo = target;
    if (target)
    {
        lone.kinematic = true; // it follows its body
        s.body = target;
        s.local = LocalInBody(c, *rb);
        target->triggers.push_back(&s);
        Repark(*target);
    }
    btRigidBody& o = *lone.object;
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A carried trigger pushes nothing: to Bullet it is static (kept awake, so its overlaps are
    // tested), which spares it the velocity Bullet works out for every kinematic object each step.
    const bool moves = lone.kinematic && !(target && s.appliedTrigger);
    flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.appliedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setCollisionShape(s.shape.get());
    o.setFriction(c.friction);
    const btTransform pose = target ? target->object->getWorldTransform() * s.local : ColliderPose(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    lone.stamp = c.GetTransform().ChangeStamp();
    lone.layer = c.GetObject().Layer();
    if (!target || target->inWorld) AddObject(lone);
}

void WorldImpl::Unbind(ColliderState& s)
{
    if (BodyProxy* b = s.body)
    {
        s.body = nullptr;
        if (s.lone && s.lone->attachedTo == b)
        {
            std::erase(b->triggers, &s);
            s.lone->attachedTo = nullptr;
            Repark(*b);
        }
        else
        {
            std::erase(b->children, &s);
            RebuildBody(*b); // before the collider's shape can go away
        }
    }
    if (s.lone)
    {
        RemoveObject(*s.lone);
        s.lone->object->setCollisionShape(EmptyShape());
    }
}

void WorldImpl::RebuildBody(BodyProxy& b)
{
    const bool wasIn = b.inWorld;
    RemoveObject(b);
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    btCollisionShape* shape = EmptyShape();
    float inner = 0.05f;
    if (b.children.size() == 1 && NearlyIdentity(b.children.front()->local))
    {
        shape = b.children.front()->shape.get();
        inner = b.children.front()->innerRadius;
    }
    else if (b.children.size() == 1 && old && old->getNumChildShapes() == 1 &&
             old->getChildShape(0) == b.children.front()->shape.get())
    {
        // The same one child again (its collider came back): keep the compound.
        old->updateChildTransform(0, b.children.front()->local);
        b.compound = std::move(old);
        inner = b.children.front()->innerRadius;
        shape = b.compound.get();
    }
    else if (!b.children.empty())
    {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        inner = b.children.front()->innerRadius;
        for (ColliderState* c : b.children)
        {
            b.compound->addChildShape(c->local, c->shape.get());
            inner = std::min(inner, c->innerRadius);
        }
        shape = b.compound.get();
    }
    else if (old && old->getNumChildShapes() == 1)
    {
        b.compound = std::move(old); // kept, unused, for the child's return
    }
    b.object->setCollisionShape(shape);
    old.reset();
    float friction = b.children.empty() ? 0.5f : b.children.front()->Owner().friction;
    for (ColliderState* c : b.children)
        friction = std::min(friction, c->Owner().friction);
    b.object->setFriction(friction);
    b.innerRadius = std::max(inner, 0.01f);
    if (b.rigidBody && b.applied.mass >= 0)
    {
        WorldSync::ApplyMass(*this, b);
        WorldSync::ApplyCcd(*this, b);
    }
    if (wasIn) AddObject(b);
}

void WorldImpl::AddObject(BodyProxy& p)
{
    if (p.inWorld) return;
    if (p.rigidBody) m_movingDirty = m_bodiesChanged = true;
    if (p.CanPark())
    {
        p.inWorld = p.parked = p.poseStale = true;
        return;
    }
    RefreshStalePose(p);
    const int group = LayerBit(p.layer);
    const int mask = static_cast<int>(m_layers.Row(p.layer));
    p.object->setUserIndex2(PairFilter::FlagsOf(p));
    p.object->setUserIndex3(0); // what it holds may be new: who hears it is looked at again
    m_world->addRigidBody(p.object.get(), group, mask);
    // A kinematic object left to sleep stops reporting.
    if (p.kinematic || p.attachedTo)
        p.object->forceActivationState(DISABLE_DEACTIVATION);
    else if (p.rigidBody)
    {
        p.object->forceActivationState(p.rigidBody->CanSleep() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        p.object->activate(true);
    }
    p.inWorld = true;
    p.lastTick = p.object->getWorldTransform();
}

void WorldImpl::RefreshStalePose(BodyProxy& p)
{
    // A parked body is not kept in step with its transform.
    if (!p.poseStale || !p.rigidBody) return;
    const btTransform pose = PoseOf(p.rigidBody->GetTransform());
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    p.stamp = p.rigidBody->GetTransform().ChangeStamp();
    p.lastTick = pose;
    p.poseStale = p.parked;
}

void WorldImpl::Repark(BodyProxy& b)
{
    m_movingDirty = true; // its triggers changed: the carriers may too
    // Carrying a trigger (or no longer) decides whether the body can stay out of Bullet.
    if (b.inWorld && b.parked != b.CanPark())
    {
        RemoveObject(b);
        AddObject(b);
    }
}

void WorldImpl::RemoveObject(BodyProxy& p)
{
    if (!p.inWorld) return;
    if (p.rigidBody) m_movingDirty = m_bodiesChanged = true;
    if (!p.parked) m_world->removeRigidBody(p.object.get());
    p.inWorld = p.parked = false;
}

void WorldImpl::Readd(BodyProxy& p)
{
    if (!p.inWorld) return;
    RemoveObject(p);
    AddObject(p);
}

void WorldImpl::AddBodyToWorld(BodyProxy& b)
{
    const Transform& t = b.rigidBody->GetTransform();
    b.layer = b.rigidBody->GetObject().Layer();
    b.depth = DepthOf(t);
    const btTransform pose = PoseOf(t);
    b.stamp = t.ChangeStamp();
    b.object->setWorldTransform(pose);
    b.object->setInterpolationWorldTransform(pose);
    WorldSync::ApplySettings(*this, b, true);
    AddObject(b);
    FollowTriggers(b);
    for (ColliderState* c : b.triggers)
        AddObject(*c->lone);
    m_writeOrderDirty = true;
}

void WorldImpl::RemoveBodyFromWorld(BodyProxy& b)
{
    RemoveObject(b);
    DropJoints(b);
    for (ColliderState* c : b.children)
        m_contacts.Forget(*c, true);
    for (ColliderState* c : b.triggers)
    {
        RemoveObject(*c->lone);
        m_contacts.Forget(*c, true);
    }
}

void WorldImpl::SwitchKinematic(BodyProxy& b, bool kinematic)
{
    const bool changed = b.kinematic != kinematic;
    if (!changed && b.applied.mass >= 0) return;
    // Flags alone leave the body hanging: take it out, change mass and flags, put it back.
    const bool wasIn = b.inWorld;
    RemoveObject(b);
    b.kinematic = kinematic;
    WorldSync::ApplyMass(*this, b);
    btRigidBody& o = *b.object;
    o.setInterpolationWorldTransform(o.getWorldTransform());
    if (changed)
    {
        // It starts from rest where it stands.
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        o.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        o.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    WorldSync::ApplyGravity(*this, b);
    if (wasIn) AddObject(b);
    b.stamp = b.rigidBody->GetTransform().ChangeStamp();
}

void WorldImpl::FollowTriggers(BodyProxy& b)
{
    const btTransform& pose = b.object->getWorldTransform();
    for (ColliderState* c : b.triggers)
        c->lone->object->setWorldTransform(pose * c->local);
}

void WorldImpl::SetGravity(const btVector3& g)
{
    m_gravity = g;
    m_world->setGravity(g);
    for (BodyProxy* b : m_bodies)
        if (b->rigidBody->UseGravity()) b->object->setGravity(g);
}

int WorldImpl::SolverIterations() const
{
    return m_world->getSolverInfo().m_numIterations;
}
void WorldImpl::SetSolverIterations(int n)
{
    m_world->getSolverInfo().m_numIterations = std::max(1, n);
}

void WorldImpl::SetJointSolverIterations(int n)
{
    m_jointIterations = std::max(0, n);
    // Each step's plan raises a joint pulled hard to the new count.
    if (m_jointIterations > 0) return;
    for (JointState* s : m_joints)
        if (s->constraint) s->constraint->setOverrideNumSolverIterations(-1);
}

int WorldImpl::PlanJoints(float dt)
{
    // Only a joint pulled hard needs the extra steps and passes; the rest of the world, and a doll
    // whose parts move together, would pay for them.
    m_lastHardJoints = 0;
    if (m_jointSubSteps <= m_subSteps && m_jointIterations <= 0) return m_subSteps;
    // A joint held out of Bullet or disabled (unlinked then) is one the plan passes by.
    const JointPlan plan = JointPull::Plan(LiveJoints(), dt, m_jointSubSteps, m_jointIterations);
    m_lastHardJoints = plan.hardJoints;
    return std::max(m_subSteps, plan.subSteps);
}

// ---- stepping -----------------------------------------------------------------------------------

// Room for every object the world knows, made as they are created: each passenger's limbs and
// joints exist (parked) from its start, so no number of them flying at once makes Bullet grow in play.
void WorldImpl::ReserveForKnown()
{
    const std::size_t colliders = m_colliders.size() + m_switchedOff.size();
    if (m_bodies.size() <= m_reservedBodies && colliders <= m_reservedColliders &&
        m_joints.size() <= m_reservedJoints)
        return;
    // A quarter more than known, so a crowd coming one by one makes room a few times only.
    const auto ahead = [](std::size_t n) { return n + n / 4; };
    m_reservedBodies = std::max(m_reservedBodies, ahead(m_bodies.size()));
    m_reservedColliders = std::max(m_reservedColliders, ahead(colliders));
    m_reservedJoints = std::max(m_reservedJoints, ahead(m_joints.size()));
    PooledWorld::Capacity c;
    c.bodies = static_cast<int>(m_reservedBodies);
    c.objects = static_cast<int>(m_reservedBodies + m_reservedColliders);
    c.joints = static_cast<int>(m_reservedJoints);
    c.contacts = k_ContactsPerBody * c.bodies;
    c.pairs = k_PairsPerObject * c.objects;
    m_world->Reserve(c);
    m_dispatcher->Reserve(c.pairs);
    m_liveJoints.reserve(m_reservedJoints);
    m_moving.reserve(m_reservedBodies);
    m_carriers.reserve(m_reservedBodies);
    m_contacts.Reserve(m_reservedBodies);
}

void WorldImpl::SyncPending()
{
    ReserveForKnown();
    // Bodies first: colliders joining them need them in the world.
    for (std::size_t i = 0; i < m_addQueue.size(); ++i)
    {
        BodyProxy& b = *m_addQueue[i];
        b.addQueued = false;
        if (b.enabled) AddBodyToWorld(b);
    }
    m_addQueue.clear();
    for (std::size_t i = 0; i < m_bindQueue.size(); ++i)
        Bind(*m_bindQueue[i]);
    m_bindQueue.clear();
}

void WorldImpl::Step(float dt)
{
    if (!(dt > 0)) return;
    DeliveryHold hold(*this); // events go out after the step, never from inside it
    SyncPending();
    WorldSync::ApplyFilters(*this);
    WorldSync::SyncColliders(*this);
    SyncPending();
    WorldSync::SyncBodies(*this);
    WorldSync::SyncJoints(*this);
    const int n = m_lastSubSteps = PlanJoints(dt);
    const btScalar h = dt / static_cast<btScalar>(n);
    if (n > 1)
        for (BodyProxy* b : m_bodies)
        {
            b->savedForce = b->object->getTotalForce();
            b->savedTorque = b->object->getTotalTorque();
        }
    for (int k = 0; k < n; ++k)
    {
        // Bullet clears forces after each call: forces given for this step act on every sub-step.
        if (k > 0)
            for (BodyProxy* b : m_bodies)
                if (b->Simulated() && !b->kinematic && (!b->savedForce.isZero() || !b->savedTorque.isZero()))
                {
                    b->object->applyCentralForce(b->savedForce);
                    b->object->applyTorque(b->savedTorque);
                }
        // After the first internal step only the world's own moves change a box.
        if (k == 1) m_world->SetRepeatStep(&MovesInStep);
        m_world->stepSimulation(h, 0, h);
    }
    m_world->SetRepeatStep(nullptr);
    WorldSync::WriteBack(*this);
    m_settledChanges = m_settledInStep ? Transform::ChangeCount() : ~std::uint64_t{0};
    ++m_steps;
}

bool WorldImpl::MovesInStep(const btCollisionObject& o)
{
    // A dynamic body, or a trigger it carries (PostTick moves those after each internal step).
    if (o.getUserIndex2() & PairFilter::k_Dynamic) return true;
    const auto* p = static_cast<const BodyProxy*>(o.getUserPointer());
    return p && p->attachedTo && p->attachedTo->IsDynamic();
}

void WorldImpl::PreTickThunk(btDynamicsWorld* world, btScalar)
{
    static_cast<WorldImpl*>(world->getWorldUserInfo())->PreTick();
}

void WorldImpl::PostTickThunk(btDynamicsWorld* world, btScalar)
{
    static_cast<WorldImpl*>(world->getWorldUserInfo())->PostTick();
}

void WorldImpl::RefreshMoving()
{
    if (!m_movingDirty) return;
    m_moving.clear();
    m_carriers.clear();
    for (BodyProxy* b : m_bodies)
        if (b->Simulated() && !b->kinematic)
        {
            m_moving.push_back(b);
            if (!b->triggers.empty()) m_carriers.push_back(b);
        }
    m_movingDirty = false;
}

// Kinematic bodies stay where they were put during a tick (their triggers followed them then), so
// only dynamic ones need looking at around it.
void WorldImpl::PreTick()
{
    RefreshMoving();
    for (BodyProxy* b : m_moving)
        b->tickVelocity = b->object->getLinearVelocity();
}

void WorldImpl::PostTick()
{
    for (BodyProxy* b : m_carriers)
        FollowTriggers(*b);
    // Every carried trigger is in place before the first sweep; a sweep reads only its own body's
    // last pose.
    for (BodyProxy* b : m_moving)
    {
        if (TriggerSweeper::MovedFar(*b)) TriggerSweeper::Sweep(*m_world, *b, m_contacts);
        b->lastTick = b->object->getWorldTransform();
    }
    m_contacts.CollectManifolds(*m_dispatcher);
    m_contacts.EndTick();
}

bool WorldImpl::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        bool includeTriggers)
{
    SyncPending();
    const float length = std::min(maxDistance, k_MaxRayLength);
    if (!(length > 0)) return false;
    return RayQuery::Closest(*m_world, ray, length, layerMask, includeTriggers, hit);
}

// ---- joints -------------------------------------------------------------------------------------

void WorldImpl::Link(JointState& s, BodyProxy& a, BodyProxy& b)
{
    RefreshStalePose(a);
    RefreshStalePose(b);
    s.constraint = JointBuilder::Build(s.Owner(), *a.object, *b.object, s);
    if (!s.constraint) return;
    s.constraint->setOverrideNumSolverIterations(-1); // a spare keeps the passes of its last step
    s.hardSteps = 0;
    // Bullet grows each body's lists of links as links go in: they are grown here, for all of a
    // body's links of this pass together, so a parked ragdoll's first fling allocates nothing.
    if (!s.Owner().enableCollision)
    {
        a.object->addConstraintRef(s.constraint.get());
        b.object->addConstraintRef(s.constraint.get());
    }
    s.suspended = true;
    m_liveJointsDirty = true;
    m_newLinks.push_back(&s);
    s.a = &a;
    s.b = &b;
    // Linked bodies share a group so sweeps of one ignore the others.
    const int keep = a.jointGroup ? a.jointGroup : (b.jointGroup ? b.jointGroup : m_nextJointGroup++);
    const int merge = a.jointGroup && b.jointGroup && a.jointGroup != b.jointGroup ? b.jointGroup : 0;
    for (BodyProxy* p : m_bodies)
        if (merge && p->jointGroup == merge) p->jointGroup = keep;
    a.jointGroup = b.jointGroup = keep;
    a.object->activate(true);
    b.object->activate(true);
}

void WorldImpl::Suspend(JointState& s, bool suspend)
{
    if (!s.constraint || s.suspended == suspend) return;
    s.suspended = suspend;
    m_liveJointsDirty = true;
    // Kept while a body is parked, so a ragdoll waking up allocates nothing.
    if (suspend)
        m_world->removeConstraint(s.constraint.get());
    else
        m_world->addConstraint(s.constraint.get(), !s.Owner().enableCollision);
}

void WorldImpl::SettleNewLinks()
{
    for (JointState* s : m_newLinks)
    {
        if (!s->constraint || !s->a || !s->b) continue;
        s->a->object->removeConstraintRef(s->constraint.get());
        s->b->object->removeConstraintRef(s->constraint.get());
        Suspend(*s, s->a->parked || s->b->parked);
    }
    m_newLinks.clear();
}

void WorldImpl::Unlink(JointState& s)
{
    if (s.constraint && !s.suspended) m_world->removeConstraint(s.constraint.get());
    // Kept for the same two bodies coming back (a passenger given back to its pool and out again).
    if (s.constraint)
    {
        s.spare = std::move(s.constraint);
        m_liveJointsDirty = true;
    }
    s.a = s.b = nullptr;
}

const std::vector<JointState*>& WorldImpl::LiveJoints()
{
    if (m_liveJointsDirty)
    {
        m_liveJoints.clear();
        for (JointState* s : m_joints)
            if (s->enabled && !(s->constraint && s->suspended)) m_liveJoints.push_back(s);
        m_liveJointsDirty = false;
    }
    return m_liveJoints;
}

void WorldImpl::DropJoints(BodyProxy& b)
{
    for (JointState* s : m_joints)
        if (s->a == &b || s->b == &b) Unlink(*s);
}

} // namespace engine::physics_detail
