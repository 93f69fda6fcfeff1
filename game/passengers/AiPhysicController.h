#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"

namespace engine
{
class Collider;
class Registry;
class Transform;
} // namespace engine

namespace game
{

class CollisionChecker;

// Switches the passenger's body between animation and ragdoll physics and applies the fling.
class AiPhysicController : public engine::Component
{
public:
    // Every body and collider of the passenger's object and its children, own object first.
    std::vector<engine::Ref<engine::RigidBody>> ragdollRigidBodies;
    // The main body: takes the fling, its speed is the rest test, its position where the passenger gets up.
    engine::Ref<engine::RigidBody> forceTargetRigidBody;
    // The first two are never switched.
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;
    engine::Ref<engine::Transform> m_target;

    void InitializePhysic();
    void ActiveRagdollPhysic(bool active);
    void DisableRagdollPhysics();
    void EnableRagdollPhysics();
    void AddForceToRagdoll(const engine::Vector3& forceDirection, float forceAmount);
    // The main body moves slower than 1 unit per second.
    bool IsStopped() const;
    void SetTarget(engine::Transform* target);
    void UnsetTarget(engine::Transform* target);

    static void Register(engine::Registry& r);

protected:
    void OnDisable() override;

private:
    // How each body was made: where it sits in its parent, and its sweep mode in flight.
    struct BodySetup
    {
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
        engine::CollisionDetectionMode flightDetection;
    };
    void RestoreRestPoses();
    void SetFlying(bool flying);

    std::vector<BodySetup> m_bodySetups;
    engine::Ref<CollisionChecker> m_sensor;
    bool m_flying = false;
};

} // namespace game
