#pragma once
#include <cstdint>

#include "engine/animation/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Animator;
class Registry;
class RigidBody;

/// Which part of a figure a PoseFollower moves.
enum class PosePart
{
    Body,
    Hips,
    Head,
    ArmLeft,
    ArmRight,
};

/// Moves one part of a figure with the pose of the Animator on its object or a parent: a bob and
/// an arm swing while walking or running, a breath while idle, a hop with raised arms while
/// cheering. Offsets are added to the part's rest pose; a part whose own rigid body is being
/// simulated (a ragdoll in flight) turns with the physics but stays on its joint (`keepJoined`).
class PoseFollower : public Component
{
public:
    /// The part this component moves.
    PosePart part = PosePart::Body;
    /// Height of the walking bob (running bobs 1.6 times as high).
    float bobHeight = 0.08f;
    /// Arm swing to each side while walking, in degrees (running swings 1.5 times as far).
    float swingDegrees = 35.0f;
    /// Height of the cheering hop.
    float hopHeight = 0.35f;
    /// The point the part turns about, in its own space (a shoulder, a neck): joints stay joined.
    Vector3 pivot;
    /// While simulated, the part's pivot is held at its place on the parent (a stretched joint
    /// does not show).
    bool keepJoined = true;

    /// The offset from the rest pose for `pose` at `phase` in [0, 1): position and rotation.
    void PoseOffset(int pose, float phase, Vector3& position, Quaternion& rotation) const;

    /// Scene-data registration: part, bobHeight, swingDegrees, hopHeight, pivot, keepJoined.
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    friend class PoseSystem;
    // Moves the part for this frame (PoseSystem calls it once a frame).
    void TakePose();
    void KeepJoined();
    // PoseOffset for the animator's wave (sin of the phase), shared by the parts that follow it.
    void OffsetForWave(AnimatorPose pose, float wave, Vector3& position, Quaternion& rotation) const;

    Ref<Animator> m_animator;
    const RigidBody* Body();

    Ref<RigidBody> m_body;
    std::uint32_t m_bodyVersion = ~0u;
    Vector3 m_restPosition;
    Quaternion m_restRotation;
    // The pivot turned by the rest rotation, for the pivot it was made from (a public field).
    const Vector3& RestPivot();
    Vector3 m_restPivot;
    Vector3 m_restPivotOf;
    // Index in PoseSystem's list, -1 when not listed.
    int m_poseSlot = -1;
    bool m_restKnown = false;
};

} // namespace engine
