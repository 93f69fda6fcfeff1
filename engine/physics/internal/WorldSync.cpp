#include "engine/physics/internal/WorldSync.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/Poses.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail
{

namespace
{

constexpr float k_DragStep = 0.02f;

static_assert(sizeof(ShapeParams) == sizeof(ShapeKind) + 2 * sizeof(Vector3) + 2 * sizeof(float) +
                                         sizeof(int) + sizeof(std::uint64_t),
              "ShapeParams has no padding, so equal bits mean the same shape");

// The shape as built, looked at every step: the same bits settle it without the tolerant compare.
bool SameShape(const ShapeParams& now, const ShapeParams& built)
{
    return std::memcmp(&now, &built, sizeof(ShapeParams)) == 0 || now == built;
}

// Bullet damps by (1 - d)^dt; drag means a factor 1 / (1 + drag·dt) per 0.02 s step.
btScalar DragToDamping(float drag)
{
    const double d = 1.0 - std::pow(1.0 + std::max(drag, 0.0f) * k_DragStep, -1.0 / k_DragStep);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

} // namespace

void WorldSync::ApplySettings(WorldImpl& w, BodyProxy& b, bool all)
{
    const RigidBody& rb = *b.rigidBody;
    BodySettings& s = b.applied;
    b.fieldsChanged = false;
    if (rb.IsKinematic() != b.kinematic || s.mass < 0)
        w.SwitchKinematic(b, rb.IsKinematic());
    else if (all || rb.Mass() != s.mass || rb.FreezeRotation() != s.freezeRotation ||
             rb.FreezeRotationX() != s.freezeX || rb.FreezeRotationY() != s.freezeY ||
             rb.FreezeRotationZ() != s.freezeZ)
        ApplyMass(w, b);
    if (rb.CanSleep() != s.canSleep)
    {
        s.canSleep = rb.CanSleep();
        ApplySleep(b);
    }
    if (all || rb.Drag() != s.drag || rb.AngularDrag() != s.angularDrag)
    {
        b.object->setDamping(DragToDamping(rb.Drag()), DragToDamping(rb.AngularDrag()));
        s.drag = rb.Drag();
        s.angularDrag = rb.AngularDrag();
    }
    if (all || rb.UseGravity() != s.useGravity) ApplyGravity(w, b);
    const bool continuous = rb.CollisionDetection() == CollisionDetectionMode::Continuous;
    if (all || continuous != s.continuous)
    {
        s.continuous = continuous;
        ApplyCcd(w, b);
    }
    if (all) b.object->setSleepingThresholds(0.1f, 0.1f);
}

void WorldSync::ApplyMass(WorldImpl&, BodyProxy& b)
{
    const RigidBody& rb = *b.rigidBody;
    btRigidBody& o = *b.object;
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic)
    {
        o.setMassProps(0, btVector3(0, 0, 0)); // sets CF_STATIC_OBJECT, cleared below
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    else
    {
        const btScalar m = std::max(rb.Mass(), 1e-4f);
        btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
        if (o.getCollisionShape() != EmptyShape()) o.getCollisionShape()->calculateLocalInertia(m, inertia);
        o.setMassProps(m, inertia);
    }
    o.setCollisionFlags(flags);
    o.updateInertiaTensor();
    const btVector3 factor(rb.FreezeRotation() || rb.FreezeRotationX() ? 0.0f : 1.0f,
                           rb.FreezeRotation() || rb.FreezeRotationY() ? 0.0f : 1.0f,
                           rb.FreezeRotation() || rb.FreezeRotationZ() ? 0.0f : 1.0f);
    o.setAngularFactor(factor);
    o.setAngularVelocity(o.getAngularVelocity() * factor);
    b.applied.mass = rb.Mass();
    b.applied.freezeRotation = rb.FreezeRotation();
    b.applied.freezeX = rb.FreezeRotationX();
    b.applied.freezeY = rb.FreezeRotationY();
    b.applied.freezeZ = rb.FreezeRotationZ();
}

void WorldSync::ApplySleep(BodyProxy& b)
{
    if (!b.inWorld || b.parked || b.kinematic) return;
    b.object->forceActivationState(b.applied.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    b.object->activate(true);
}

void WorldSync::ApplyGravity(WorldImpl& w, BodyProxy& b)
{
    const bool use = b.rigidBody->UseGravity();
    btRigidBody& o = *b.object;
    o.setFlags(use ? (o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (o.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    o.setGravity(use && !b.kinematic ? w.m_gravity : btVector3(0, 0, 0));
    b.applied.useGravity = use;
}

void WorldSync::ApplyCcd(WorldImpl&, BodyProxy& b)
{
    const bool on = b.applied.continuous;
    b.object->setCcdMotionThreshold(on ? b.innerRadius : 0);
    b.object->setCcdSweptSphereRadius(on ? b.innerRadius * 0.9f : 0);
}

void WorldSync::MakeLoneKinematic(WorldImpl& w, BodyProxy& lone)
{
    const bool wasIn = lone.inWorld;
    w.RemoveObject(lone);
    lone.kinematic = true;
    btRigidBody& o = *lone.object;
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    if (wasIn) w.AddObject(lone);
}

void WorldSync::ApplyFilters(WorldImpl& w)
{
    if (!w.m_layers.TakeChanged()) return;
    for (BodyProxy* b : w.m_bodies)
        w.Readd(*b);
    for (ColliderState* c : w.m_colliders)
        if (c->lone) w.Readd(*c->lone);
}

void WorldSync::SyncColliders(WorldImpl& w)
{
    // Scales and layers change rarely: look at them only in a step after one did, anywhere.
    const std::uint32_t scales = Transform::ScaleVersion();
    const std::uint32_t layers = SceneObject::AnyLayerVersion();
    const bool scaleCheck = scales != w.m_seenScaleVersion;
    const bool layerCheck = layers != w.m_seenLayerVersion;
    w.m_seenScaleVersion = scales;
    w.m_seenLayerVersion = layers;
    for (ColliderState* s : w.m_colliders)
    {
        if (!s->enabled || s->bindQueued) continue;
        Collider& c = s->Owner();
        if (c.isTrigger != s->appliedTrigger || !SameShape(c.Shape(), s->applied))
        {
            w.QueueBind(*s);
            continue;
        }
        if (!s->shape) continue;
        const Transform& t = c.GetTransform();
        if (scaleCheck && t.LossyScale() != s->appliedScale)
        {
            w.QueueBind(*s);
            continue;
        }
        BodyProxy* lone = s->lone.get();
        if (layerCheck && lone && c.GetObject().Layer() != lone->layer)
        {
            lone->layer = c.GetObject().Layer();
            w.Readd(*lone);
        }
        if (!s->body)
            FollowTransform(w, *s);
        else if (!s->onBodyObject)
            FollowBodyPart(w, *s, scaleCheck);
    }
}

void WorldSync::FollowTransform(WorldImpl& w, ColliderState& s)
{
    // Scenery (or a trigger) without a body: follow the transform when code moves it.
    const Collider& c = s.Owner();
    const Transform& t = c.GetTransform();
    BodyProxy& lone = *s.lone;
    const std::uint32_t stamp = t.ChangeStamp();
    if (stamp == lone.stamp) return;
    lone.stamp = stamp;
    const btTransform pose = ColliderPose(c);
    if (NearlyEqual(pose, lone.object->getWorldTransform())) return;
    if (!lone.kinematic) MakeLoneKinematic(w, lone);
    lone.object->setWorldTransform(pose);
    if (lone.inWorld) w.m_world->updateSingleAabb(lone.object.get());
}

void WorldSync::FollowBodyPart(WorldImpl& w, ColliderState& s, bool scaleChanged)
{
    // On a descendant: its offset from the body changes when something between them moves
    // (animated parts), or with a scale above.
    const Collider& c = s.Owner();
    BodyProxy& b = *s.body;
    const Transform& bodyTransform = b.rigidBody->GetTransform();
    const std::uint32_t stamp = c.GetTransform().ChangeStampBelow(bodyTransform);
    if (stamp == s.localStamp && !scaleChanged) return;
    s.localStamp = stamp;
    const btTransform local = w.LocalInBody(c, *b.rigidBody);
    if (NearlyEqual(local, s.local)) return;
    s.local = local;
    if (s.lone)
    {
        s.lone->object->setWorldTransform(b.object->getWorldTransform() * local);
        return;
    }
    const auto it = std::find(b.children.begin(), b.children.end(), &s);
    if (b.compound && it != b.children.end())
        b.compound->updateChildTransform(static_cast<int>(it - b.children.begin()), local);
    else
        w.RebuildBody(b);
}

void WorldSync::SyncBodies(WorldImpl& w)
{
    const std::uint32_t layers = SceneObject::AnyLayerVersion();
    const bool layerCheck = layers != w.m_seenBodyLayerVersion;
    w.m_seenBodyLayerVersion = layers;
    // Nothing set on a body, no body joined and no transform changed anywhere since the last step
    // left every body as its transform: Bullet has them all as they are.
    w.m_settledInStep = true;
    if (!layerCheck && !w.m_bodyMarked && !w.m_bodiesChanged &&
        Transform::ChangeCount() == w.m_settledChanges)
        return;
    w.m_bodyMarked = false;
    for (BodyProxy* b : w.m_bodies)
    {
        if (!b->enabled || !b->inWorld) continue;
        RigidBody& rb = *b->rigidBody;
        if (b->fieldsChanged) ApplySettings(w, *b, false);
        if (layerCheck && rb.GetObject().Layer() != b->layer)
        {
            b->layer = rb.GetObject().Layer();
            w.Readd(*b);
        }
        Transform& t = rb.GetTransform();
        if (b->hasMove || b->hasTurn)
        {
            t.SetPositionAndRotation(b->hasMove ? FromBt(b->movePosition) : t.Position(),
                                     b->hasTurn ? FromBt(b->moveRotation) : t.Rotation());
            b->hasMove = b->hasTurn = false;
            // Bodies below it already looked may now lag their transforms.
            w.m_settledInStep = false;
        }
        if (b->parked || t.ChangeStamp() == b->stamp) continue;
        btRigidBody& o = *b->object;
        const btTransform pose = PoseOf(t);
        b->stamp = t.ChangeStamp();
        if (b->kinematic)
        {
            // Bullet derives the kinematic velocity from the last and the new pose (an unmoved
            // transform keeps the pose it has, and a velocity of zero).
            o.setWorldTransform(pose);
        }
        else
        {
            if (NearlyEqual(pose, o.getWorldTransform())) continue;
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            o.activate(true);
            b->lastTick = pose; // a jump is not a sweep
        }
        // Carried triggers stay put otherwise: they were placed when the body last moved.
        w.FollowTriggers(*b);
    }
}

void WorldSync::SyncJoints(WorldImpl& w)
{
    // A joint held out of Bullet (a parked ragdoll's) changes only when a body joins or leaves.
    const bool recheckHeld = w.m_bodiesChanged;
    w.m_bodiesChanged = false;
    // Links made or held below only mark the live list: it is rebuilt when next asked for.
    const std::vector<JointState*>& walk = recheckHeld ? w.m_joints : w.LiveJoints();
    for (JointState* s : walk)
    {
        if (!s->enabled || (!recheckHeld && s->constraint && s->suspended)) continue;
        const Joint& j = s->Owner();
        if (!s->ownBody) s->ownBody.Reset(j.GetComponent<RigidBody>());
        RigidBody* ra = s->ownBody.Get();
        RigidBody* rb = j.connectedBody.Get();
        BodyProxy* a = ra ? &ra->Proxy() : nullptr;
        BodyProxy* b = rb && !rb->IsDestroying() ? &rb->Proxy() : nullptr;
        const bool ready = a && b && a != b && a->inWorld && b->inWorld;
        if (s->constraint && (!ready || s->a != a || s->b != b)) w.Unlink(*s);
        if (!s->constraint && ready)
            w.Link(*s, *a, *b);
        else if (s->constraint)
            w.Suspend(*s, a->parked || b->parked);
    }
    w.SettleNewLinks();
}

void WorldSync::WriteBack(WorldImpl& w)
{
    if (w.m_writeOrderDirty)
    {
        w.m_writeOrder.clear();
        for (BodyProxy* b : w.m_bodies)
            if (b->enabled) w.m_writeOrder.push_back(b);
        // Parents first, in the world's order within a depth; a stable sort would allocate its buffer
        // whenever a passenger joins or leaves.
        std::sort(w.m_writeOrder.begin(), w.m_writeOrder.end(),
                  [](const BodyProxy* x, const BodyProxy* y)
                  { return x->depth != y->depth ? x->depth < y->depth : x->knownIndex < y->knownIndex; });
        w.m_writeOrderDirty = false;
    }
    for (BodyProxy* b : w.m_writeOrder)
    {
        if (!b->inWorld || b->kinematic || !b->object->isActive()) continue;
        Transform& t = b->rigidBody->GetTransform();
        const btTransform& pose = b->object->getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->stamp = t.ChangeStamp();
        // What hangs below it moved with it: a body there has its new pose to take next step.
        if (t.ChildCount() != 0) w.m_settledInStep = false;
    }
}

} // namespace engine::physics_detail
