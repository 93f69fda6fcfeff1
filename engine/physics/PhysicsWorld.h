#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/RuntimeModule.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine
{

namespace physics_detail
{
class WorldImpl;
}

/// The runtime's physics world: steps once per fixed step of scaled time (0.02 s), then reports the
/// trigger and collision events of that step to the components of the objects involved. Get it with
/// Runtime::Current().Module<PhysicsWorld>(). Same inputs give the same results.
class PhysicsWorld final : public RuntimeModule
{
public:
    /// An empty world with gravity (0, -9.81, 0).
    PhysicsWorld();
    /// Components that outlive the world are left out of it.
    ~PhysicsWorld() override;

    /// Steps the world in the FixedStep stage.
    void OnStage(FrameStage stage, float dt) override;

    /// Advances the world by `dt` seconds now and delivers the step's events (the frame loop does this).
    void Step(float dt);
    /// Brings colliders, bodies and joints enabled or changed since the last step into the world.
    void SyncPending();

    /// See Physics::Raycast.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers);

    /// Gravity (default (0, -9.81, 0)).
    Vector3 Gravity() const;
    /// Sets the gravity for every body that uses it.
    void SetGravity(const Vector3& g);
    /// Iterations of the constraint solver per internal step (default 10).
    int SolverIterations() const;
    /// Sets the solver iterations (at least 1).
    void SetSolverIterations(int n);
    /// Internal steps per fixed step (default 1; more keeps joints of fast ragdolls together).
    int SubSteps() const;
    /// Sets the internal steps per fixed step (at least 1).
    void SetSubSteps(int n);
    /// Solver iterations of a joint pulled hard (0, the default: the world's count): in a step where
    /// its bodies pull apart or turn against each other fast enough to need extra internal steps,
    /// and a few steps after. Only that joint's rows take the extra passes, so a ragdoll holds
    /// together through a knock without every contact, or a doll whose parts move together, paying.
    int JointSolverIterations() const;
    /// Sets the joints' iterations (0: the world's count).
    void SetJointSolverIterations(int n);
    /// Solver iterations of a joint whose bodies move together, the rest of the time (0, the
    /// default: the world's count). Fewer than the world's count hold a doll drifting down or lying
    /// still as well: each step starts from the last one's impulses.
    int QuietJointSolverIterations() const;
    /// Sets those (0: the world's count).
    void SetQuietJointSolverIterations(int n);
    /// Most internal steps per fixed step while the bodies of a joint pull apart (default 1). Each
    /// fixed step takes as many as its fastest joint needs, and SubSteps() at least.
    int JointSubSteps() const;
    /// Sets that most (at least 1).
    void SetJointSubSteps(int n);
    /// Internal steps the last fixed step took.
    int LastSubSteps() const;
    /// Joints that took JointSolverIterations() in the last fixed step.
    int LastHardJoints() const;

    /// Stops (or restores) contacts between layers `a` and `b` (0..31).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    /// True when layers `a` and `b` do not touch.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that layer `layer` touches (bit n = layer n).
    std::uint32_t LayerCollisionMask(int layer) const;

    /// Number of Bullet objects in the world (bodies, static colliders and triggers).
    int ObjectCount() const;
    /// Number of fixed steps run so far.
    std::int64_t StepCount() const;
    /// Touching collider pairs kept for reports after the last step (pairs nobody hears are not).
    std::size_t TrackedPairCount() const;

    /// Internal world (physics sources only).
    physics_detail::WorldImpl& Impl() { return *m_impl; }

private:
    std::unique_ptr<physics_detail::WorldImpl> m_impl;
};

} // namespace engine
