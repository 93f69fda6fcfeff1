/*
 * Public face of the physics world, forwarding its calls to a WorldImpl it owns so that users of
 * the header never see Bullet types. Time advances either through OnStage in the frame loop or
 * through a direct Step, and both end in the same WorldImpl step. Gravity is converted between
 * engine and Bullet vectors on the way, and layer rules go to the table that WorldImpl holds.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine
{

using physics_detail::FromBt;
using physics_detail::ToBt;

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<physics_detail::WorldImpl>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete WorldImpl type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnStage(FrameStage stage, float dt)
{
    // Other stages are ignored, so the world moves only once per fixed step however many stages a
    // frame has.
    if (stage == FrameStage::FixedStep) m_impl->Step(dt);
}

void PhysicsWorld::Step(float dt)
{
    // A direct call adds a step to those OnStage runs; it does not replace the next one.
    m_impl->Step(dt);
}
void PhysicsWorld::SyncPending()
{
    m_impl->SyncPending();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                           bool includeTriggers)
{
    return m_impl->Raycast(ray, maxDistance, layerMask, hit, includeTriggers);
}

Vector3 PhysicsWorld::Gravity() const
{
    return FromBt(m_impl->Gravity());
}
void PhysicsWorld::SetGravity(const Vector3& g)
{
    // Converted on the way in, as Gravity converts on the way out, so callers deal only in
    // Vector3.
    m_impl->SetGravity(ToBt(g));
}
int PhysicsWorld::SolverIterations() const
{
    return m_impl->SolverIterations();
}
void PhysicsWorld::SetSolverIterations(int n)
{
    m_impl->SetSolverIterations(n);
}
int PhysicsWorld::SubSteps() const
{
    return m_impl->SubSteps();
}
void PhysicsWorld::SetSubSteps(int n)
{
    m_impl->SetSubSteps(n);
}
int PhysicsWorld::JointSolverIterations() const
{
    return m_impl->JointSolverIterations();
}
void PhysicsWorld::SetJointSolverIterations(int n)
{
    m_impl->SetJointSolverIterations(n);
}
int PhysicsWorld::QuietJointSolverIterations() const
{
    return m_impl->QuietJointSolverIterations();
}
void PhysicsWorld::SetQuietJointSolverIterations(int n)
{
    m_impl->SetQuietJointSolverIterations(n);
}
int PhysicsWorld::JointSubSteps() const
{
    return m_impl->JointSubSteps();
}
void PhysicsWorld::SetJointSubSteps(int n)
{
    m_impl->SetJointSubSteps(n);
}
int PhysicsWorld::LastSubSteps() const
{
    return m_impl->LastSubSteps();
}
int PhysicsWorld::LastHardJoints() const
{
    return m_impl->LastHardJoints();
}
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    m_impl->Layers().Ignore(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    return m_impl->Layers().Ignored(a, b);
}
std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const
{
    // One row of the same layer table that IgnoreLayerCollision edits, so changes made there show
    // up here.
    return m_impl->Layers().Row(layer);
}
int PhysicsWorld::ObjectCount() const
{
    return m_impl->ObjectCount();
}
std::int64_t PhysicsWorld::StepCount() const
{
    return m_impl->StepCount();
}
std::size_t PhysicsWorld::TrackedPairCount() const
{
    return m_impl->TrackedPairCount();
}

} // namespace engine
