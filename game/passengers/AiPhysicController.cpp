/*
 * Switches a passenger between an animated, kinematic body and a simulated ragdoll.
 * InitializePhysic must run first: it collects the bodies, colliders and sensor, records how each
 * body was set up and leaves the ragdoll off. Later switches pass through ActiveRagdollPhysic,
 * which works from those records and reports real changes of mode through SetFlying to the sensor
 * and the ragdoll settings.
 */
#include "game/passengers/AiPhysicController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/CollisionChecker.h"
#include "game/passengers/RagdollPhysicsSettings.h"

namespace game
{

namespace
{
// The passenger's own two colliders stay on whatever the ragdoll does.
constexpr std::size_t k_AlwaysOnColliders = 2;
// A VelocityChange ignores mass, so a unit direction with force 10 adds 6 units per second.
constexpr float k_FlingScale = 0.6f;
constexpr float k_RestSpeed = 1;

// assign replaces the old contents, so collecting again does not pile up duplicates.
template <class T> void CollectInChildren(const engine::SceneObject& root, std::vector<engine::Ref<T>>& out)
{
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found);
    out.assign(found.begin(), found.end());
}
} // namespace

void AiPhysicController::InitializePhysic()
{
    CollectInChildren(GetObject(), ragdollRigidBodies);
    CollectInChildren(GetObject(), ragdollColliders);
    m_sensor.Reset(GetComponentInChildren<CollisionChecker>());
    // Entry i describes ragdollRigidBodies[i]; the two lists must keep the same order and length.
    m_bodySetups.clear();
    m_bodySetups.reserve(ragdollRigidBodies.size());
    for (const auto& body : ragdollRigidBodies)
        m_bodySetups.push_back({body->GetTransform().LocalPosition(), body->GetTransform().LocalRotation(),
                                body->CollisionDetection()});
    // Comes after the sweep modes are recorded, because it sets the bodies to Discrete.
    ActiveRagdollPhysic(false);
}

void AiPhysicController::ActiveRagdollPhysic(bool active)
{
    for (std::size_t i = 0; i < ragdollRigidBodies.size(); ++i)
    {
        engine::RigidBody* body = ragdollRigidBodies[i].Get();
        // Skipped rather than removed, so i still matches m_bodySetups.
        if (!body) continue;
        body->SetIsKinematic(!active);
        // Sweeping an animated body every step buys nothing: only flights are swept.
        body->SetCollisionDetection(active && i < m_bodySetups.size()
                                        ? m_bodySetups[i].flightDetection
                                        : engine::CollisionDetectionMode::Discrete);
    }
    for (std::size_t i = k_AlwaysOnColliders; i < ragdollColliders.size(); ++i)
        if (ragdollColliders[i]) ragdollColliders[i]->SetEnabled(active);
    // By now the bodies are kinematic, so the simulation no longer moves the restored parts.
    if (!active) RestoreRestPoses();
    SetFlying(active);
}

void AiPhysicController::RestoreRestPoses()
{
    // The animator poses nothing here, so the parts a flight scattered are put back by hand; the
    // passenger's own object is placed by the passenger.
    for (std::size_t i = 0; i < ragdollRigidBodies.size() && i < m_bodySetups.size(); ++i)
    {
        engine::RigidBody* body = ragdollRigidBodies[i].Get();
        if (!body || &body->GetObject() == &GetObject()) continue;
        body->GetTransform().SetLocalPosition(m_bodySetups[i].localPosition);
        body->GetTransform().SetLocalRotation(m_bodySetups[i].localRotation);
    }
}

void AiPhysicController::SetFlying(bool flying)
{
    // Passing only real changes keeps the started and stopped reports in pairs; the first
    // switch-off from InitializePhysic reports nothing, as m_flying begins false.
    if (flying == m_flying) return;
    m_flying = flying;
    if (CollisionChecker* sensor = m_sensor.Get()) sensor->SetFlying(flying);
    if (flying)
        RagdollPhysicsSettings::RagdollStarted();
    else
        RagdollPhysicsSettings::RagdollStopped();
}

void AiPhysicController::OnDisable()
{
    // A passenger unloaded mid-flight no longer needs the world's extra steps.
    SetFlying(false);
}

void AiPhysicController::DisableRagdollPhysics()
{
    ActiveRagdollPhysic(false);
}

void AiPhysicController::EnableRagdollPhysics()
{
    ActiveRagdollPhysic(true);
}

void AiPhysicController::AddForceToRagdoll(const engine::Vector3& forceDirection, float forceAmount)
{
    // Forces do not move a kinematic body, so the ragdoll has to be on first.
    ActiveRagdollPhysic(true);
    forceTargetRigidBody->AddForce(forceDirection * forceAmount * k_FlingScale,
                                   engine::ForceMode::VelocityChange);
}

bool AiPhysicController::IsStopped() const
{
    return forceTargetRigidBody->Velocity().Magnitude() < k_RestSpeed;
}

void AiPhysicController::SetTarget(engine::Transform* target)
{
    m_target.Reset(target);
}

void AiPhysicController::UnsetTarget(engine::Transform* target)
{
    (void)target;
    // Clears whichever target is held; the argument is not compared.
    m_target.Reset();
}

void AiPhysicController::Register(engine::Registry& r)
{
    r.Component<AiPhysicController>("AiPhysicController")
        .Field("forceTargetRigidBody", &AiPhysicController::forceTargetRigidBody);
}

} // namespace game
