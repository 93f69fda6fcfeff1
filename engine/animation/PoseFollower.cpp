#include "engine/animation/PoseFollower.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/PoseSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/physics/RigidBody.h"

namespace engine
{
namespace
{
constexpr float k_BreathHeight = 0.015f;
constexpr float k_CheerArmDegrees = 150.0f;
constexpr float k_HipTwistDegrees = 8.0f;
} // namespace

void PoseFollower::OnEnable()
{
    // Posed from its first step on: the rest pose is read then.
    if (m_restKnown) PoseSystem::Current().Add(*this);
}

void PoseFollower::OnStart()
{
    m_animator = GetComponentInParent<Animator>();
    m_restPosition = GetTransform().LocalPosition();
    m_restRotation = GetTransform().LocalRotation();
    m_restPivot = m_restRotation * pivot;
    m_restPivotOf = pivot;
    m_restKnown = true;
    PoseSystem::Current().Add(*this);
}

void PoseFollower::OnDisable()
{
    if (auto* system = Runtime::Current().FindModule<PoseSystem>()) system->Remove(*this);
}

const Vector3& PoseFollower::RestPivot()
{
    if (pivot.x != m_restPivotOf.x || pivot.y != m_restPivotOf.y || pivot.z != m_restPivotOf.z)
    {
        m_restPivot = m_restRotation * pivot;
        m_restPivotOf = pivot;
    }
    return m_restPivot;
}

void PoseFollower::PoseOffset(int pose, float phase, Vector3& position, Quaternion& rotation) const
{
    OffsetForWave(static_cast<AnimatorPose>(pose), Animator::WaveAt(phase), position, rotation);
}

void PoseFollower::OffsetForWave(AnimatorPose pose, float wave, Vector3& position, Quaternion& rotation) const
{
    const bool arm = part == PosePart::ArmLeft || part == PosePart::ArmRight;
    const float side = part == PosePart::ArmLeft ? 1.0f : -1.0f;
    position = Vector3::Zero();
    rotation = Quaternion::Identity();
    switch (pose)
    {
    case AnimatorPose::Idle:
        position.y = k_BreathHeight * wave;
        break;
    case AnimatorPose::Walk:
    case AnimatorPose::Run:
    {
        const float scale = pose == AnimatorPose::Run ? 1.0f : 0.0f;
        position.y = bobHeight * (1.0f + 0.6f * scale) * std::fabs(wave);
        if (arm) rotation = Quaternion::Euler(side * swingDegrees * (1.0f + 0.5f * scale) * wave, 0, 0);
        if (part == PosePart::Hips) rotation = Quaternion::Euler(0, k_HipTwistDegrees * wave, 0);
        break;
    }
    case AnimatorPose::Cheer:
        position.y = hopHeight * std::fabs(wave);
        if (arm) rotation = Quaternion::Euler(0, 0, -side * k_CheerArmDegrees);
        break;
    }
}

void PoseFollower::KeepJoined()
{
    Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    if (!parent) return;
    // The limb keeps the turn the physics gave it, but its joint point is put back where the
    // body holds it, so a stretched joint never shows the limb apart from the body.
    const Vector3 socket = parent->TransformPoint(m_restPosition + RestPivot());
    t.SetPosition(socket - t.Rotation() * pivot);
}

const RigidBody* PoseFollower::Body()
{
    // A body may be added at any time; looking for one only when the components change keeps the
    // dynamic casts out of the frame (and a body found needs no look at the object at all).
    if (const RigidBody* body = m_body.Get()) return body;
    const std::uint32_t version = GetObject().ComponentsVersion();
    if (version != m_bodyVersion)
    {
        m_body.Reset(GetComponent<RigidBody>());
        m_bodyVersion = version;
    }
    return m_body.Get();
}

void PoseFollower::TakePose()
{
    if (const RigidBody* body = Body(); body && !body->IsKinematic())
    {
        if (keepJoined) KeepJoined();
        return;
    }
    const Animator* animator = m_animator.Get();
    if (!animator || !animator->IsActiveAndEnabled()) return;
    Vector3 position;
    Quaternion rotation;
    OffsetForWave(animator->Pose(), animator->Wave(), position, rotation);
    Transform& t = GetTransform();
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0)
    {
        // Not turned (a breath, a bob): the pivot stays put and the rest rotation holds.
        t.SetLocalPositionAndRotation(m_restPosition + position, m_restRotation);
        return;
    }
    // Turn about the pivot rather than the part's centre.
    const Vector3 pivotShift = RestPivot() - m_restRotation * (rotation * pivot);
    t.SetLocalPositionAndRotation(m_restPosition + position + pivotShift, m_restRotation * rotation);
}

void PoseFollower::Register(Registry& r)
{
    r.Enum<PosePart>("PosePart", {{"Body", PosePart::Body},
                                  {"Hips", PosePart::Hips},
                                  {"Head", PosePart::Head},
                                  {"ArmLeft", PosePart::ArmLeft},
                                  {"ArmRight", PosePart::ArmRight}});
    r.Component<PoseFollower>("PoseFollower")
        .Field("part", &PoseFollower::part)
        .Field("bobHeight", &PoseFollower::bobHeight)
        .Field("swingDegrees", &PoseFollower::swingDegrees)
        .Field("hopHeight", &PoseFollower::hopHeight)
        .Field("pivot", &PoseFollower::pivot)
        .Field("keepJoined", &PoseFollower::keepJoined);
}

} // namespace engine
