#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/LayerMatrix.h"
#include "engine/physics/internal/PairFilter.h"
#include "engine/physics/internal/PooledDispatcher.h"
#include "engine/physics/internal/PooledSolver.h"
#include "engine/physics/internal/PooledWorld.h"

namespace engine
{
class Collider;
class Joint;
class RigidBody;
class Transform;
} // namespace engine

namespace engine::physics_detail
{

class BodyProxy;
class ColliderState;
class CapsuleBoxCreateFunc;
class SingleChildCompoundCreateFunc;
class JointState;

/// The Bullet world behind PhysicsWorld: which components are in it, keeping it in step with their
/// fields and transforms, stepping it, and reporting what touched.
class WorldImpl
{
public:
    /// An empty Bullet world with our filter and tick callbacks.
    WorldImpl();
    /// Cuts every link to components that outlive it.
    ~WorldImpl();
    /// Not copied: components point at it.
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    /// A RigidBody was enabled: it joins the world at the next sync, with the colliders below it.
    void EnableBody(RigidBody& rb);
    /// A RigidBody was disabled: it leaves now (its triggers report exits, its joints go).
    void DisableBody(BodyProxy& p);
    /// A RigidBody is being destroyed.
    void ForgetBody(BodyProxy& p);
    /// A collider was enabled: it is built and placed at the next sync.
    void EnableCollider(Collider& c);
    /// A collider was disabled: it leaves now, reporting exits from the triggers it was in.
    void DisableCollider(ColliderState& s);
    /// A collider was made switched off: its shape is built ahead of its first use.
    void PrepareSwitchedOff(ColliderState& s);
    /// A collider is being destroyed.
    void ForgetCollider(ColliderState& s);
    /// See Collider::SetDormant.
    void SetDormant(ColliderState& s, bool dormant);
    /// A joint was enabled: it links at the first step both bodies are in.
    void EnableJoint(Joint& j);
    /// A joint was disabled.
    void DisableJoint(JointState& s);
    /// A joint is being destroyed.
    void ForgetJoint(JointState& s);
    /// Drops the joint's link (it is made again at the next step).
    void Unlink(JointState& s);
    /// Switches a body between kinematic and dynamic where it stands.
    void SwitchKinematic(BodyProxy& p, bool kinematic);

    /// One fixed step of `dt` seconds, then delivery of its events.
    void Step(float dt);
    /// Adds the bodies and colliders enabled or changed since the last step.
    void SyncPending();
    /// Closest hit along a ray (see Physics::Raycast).
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers);

    /// See PhysicsWorld for these settings.
    btVector3 Gravity() const { return m_gravity; }
    /// Gravity for the world and every body using it, sleeping ones included.
    void SetGravity(const btVector3& g);
    /// Solver iterations per internal step.
    int SolverIterations() const;
    /// Sets the solver iterations (at least 1).
    void SetSolverIterations(int n);
    /// Internal steps per fixed step.
    int SubSteps() const { return m_subSteps; }
    /// Sets the internal steps per fixed step (at least 1).
    void SetSubSteps(int n) { m_subSteps = n < 1 ? 1 : n; }
    /// Solver iterations of every joint (0: the world's count).
    int JointSolverIterations() const { return m_jointIterations; }
    /// Sets the joints' solver iterations, for the links made already too.
    void SetJointSolverIterations(int n);
    /// Most internal steps per fixed step while linked bodies pull apart.
    int JointSubSteps() const { return m_jointSubSteps; }
    /// Sets that most (at least 1).
    void SetJointSubSteps(int n) { m_jointSubSteps = n < 1 ? 1 : n; }
    /// Internal steps the last fixed step took.
    int LastSubSteps() const { return m_lastSubSteps; }
    /// Joints at their full solver passes in the last fixed step.
    int LastHardJoints() const { return m_lastHardJoints; }
    /// The layer matrix; objects are re-added at the next step after a change.
    LayerMatrix& Layers() { return m_layers; }
    /// The layer matrix, read only.
    const LayerMatrix& Layers() const { return m_layers; }
    /// Bullet objects in the world.
    int ObjectCount() const { return m_world->getNumCollisionObjects(); }
    /// Fixed steps run so far.
    std::int64_t StepCount() const { return m_steps; }
    /// Touching pairs the contact books hold.
    std::size_t TrackedPairCount() const { return m_contacts.TouchingCount(); }
    /// A body field was set or a move asked for: the next step looks at every body.
    void NoteBodyMarked() { m_bodyMarked = true; }

private:
    friend class WorldSync;

    // Holds back contact delivery while the world's books are being changed; delivers when released.
    class DeliveryHold
    {
    public:
        explicit DeliveryHold(WorldImpl& w) : m_w(w) { ++m_w.m_holdDepth; }
        ~DeliveryHold();
        DeliveryHold(const DeliveryHold&) = delete;
        DeliveryHold& operator=(const DeliveryHold&) = delete;

    private:
        WorldImpl& m_w;
    };

    static bool MovesInStep(const btCollisionObject& o);
    static void PreTickThunk(btDynamicsWorld* world, btScalar dt);
    static void PostTickThunk(btDynamicsWorld* world, btScalar dt);
    void PreTick();
    void PostTick();
    void RefreshMoving();
    void ReserveForKnown();

    void Know(BodyProxy& p);
    void QueueBind(ColliderState& s);
    void Bind(ColliderState& s);
    void Unbind(ColliderState& s);
    void RebuildBody(BodyProxy& b);
    void AddObject(BodyProxy& p);
    void RemoveObject(BodyProxy& p);
    void RefreshStalePose(BodyProxy& p);
    void Repark(BodyProxy& b);
    void AddBodyToWorld(BodyProxy& b);
    void RemoveBodyFromWorld(BodyProxy& b);
    void DetachAll(BodyProxy& b);
    void Readd(BodyProxy& p);
    void QuietOverlaps(ColliderState& s);
    void FollowTriggers(BodyProxy& b);
    void Link(JointState& s, BodyProxy& a, BodyProxy& b);
    void Suspend(JointState& s, bool suspend);
    int PlanJoints(float dt);
    void SettleNewLinks();
    const std::vector<JointState*>& LiveJoints();
    void DropJoints(BodyProxy& b);
    void Forget(ColliderState& s, bool report);
    btTransform LocalInBody(const Collider& c, const RigidBody& rb) const;

    PairFilter m_filter; // outlives the world that points at it
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<SingleChildCompoundCreateFunc> m_singleChild;
    std::unique_ptr<SingleChildCompoundCreateFunc> m_singleChildQueries; // the same for overlap tests
    std::unique_ptr<CapsuleBoxCreateFunc> m_capsuleBox;
    std::unique_ptr<PooledDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<PooledSolver> m_solver;
    std::unique_ptr<PooledWorld> m_world;
    ContactTracker m_contacts;

    std::vector<BodyProxy*> m_bodies;          // every RigidBody proxy this world knows
    std::vector<ColliderState*> m_colliders;   // every collider this world knows (switched on once)
    std::vector<ColliderState*> m_switchedOff; // made switched off, never switched on yet
    std::vector<JointState*> m_joints;         // every joint this world knows
    std::vector<JointState*> m_newLinks;       // linked in this pass over the joints, not settled yet
    // Enabled joints not held out of Bullet, in m_joints' order: all a step looks at between changes
    // of the bodies (most of a crowd's dolls are parked).
    std::vector<JointState*> m_liveJoints;
    bool m_liveJointsDirty = true;
    std::vector<ColliderState*> m_bindQueue;
    std::vector<BodyProxy*> m_addQueue;
    std::vector<BodyProxy*> m_writeOrder; // bodies, parents before children
    std::vector<BodyProxy*> m_moving;     // dynamic bodies in Bullet: what a tick moves
    std::vector<BodyProxy*> m_carriers;   // those of them carrying triggers
    bool m_movingDirty = true;
    bool m_bodiesChanged = true; // a body joined or left Bullet (or a joint was enabled) since SyncJoints
    bool m_bodyMarked = true;    // a body field was set or a move asked for since SyncBodies looked
    // Transform::ChangeCount() after the last step when every body was as its transform then (no
    // transform left to follow a change made during the step); anything else makes SyncBodies look.
    std::uint64_t m_settledChanges = ~std::uint64_t{0};
    bool m_settledInStep = false; // SyncBodies moved no transform itself in this step
    std::vector<Collider*> m_scratch;
    bool m_writeOrderDirty = true;
    std::uint32_t m_seenScaleVersion = 0;     // Transform::ScaleVersion() as SyncColliders last saw it
    std::uint32_t m_seenLayerVersion = 0;     // SceneObject::AnyLayerVersion() then
    std::uint32_t m_seenBodyLayerVersion = 0; // the same as SyncBodies last saw it
    std::size_t m_reservedBodies = 0;         // room was made for this many known bodies and colliders
    std::size_t m_reservedColliders = 0;
    std::size_t m_reservedJoints = 0;

    LayerMatrix m_layers;
    btVector3 m_gravity{0, -9.81f, 0};
    int m_subSteps = 1;
    int m_jointIterations = 0;
    int m_jointSubSteps = 1;
    int m_lastSubSteps = 1;
    int m_lastHardJoints = 0;
    std::uint32_t m_nextId = 1;
    int m_nextJointGroup = 1;
    std::int64_t m_steps = 0;
    int m_holdDepth = 0;
};

} // namespace engine::physics_detail
