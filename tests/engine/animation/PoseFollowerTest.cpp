#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PoseFollower.h"
#include "engine/animation/PoseSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace
{

struct OffsetCase
{
    AnimatorPose pose;
    float phase;
};

class PoseOffsetTest : public ::testing::TestWithParam<OffsetCase>
{
};

// The two arms mirror each other, the body never sinks below its rest height while moving.
TEST_P(PoseOffsetTest, ArmsMirrorAndTheBodyStaysAboveRest)
{
    const OffsetCase c = GetParam();
    PoseFollower left, right, body;
    left.part = PosePart::ArmLeft;
    right.part = PosePart::ArmRight;
    body.part = PosePart::Body;
    Vector3 pl, pr, pb;
    Quaternion ql, qr, qb;
    left.PoseOffset(static_cast<int>(c.pose), c.phase, pl, ql);
    right.PoseOffset(static_cast<int>(c.pose), c.phase, pr, qr);
    body.PoseOffset(static_cast<int>(c.pose), c.phase, pb, qb);
    const Vector3 el = ql.EulerAngles(), er = qr.Inverse().EulerAngles();
    EXPECT_NEAR(el.x, er.x, 1e-3f);
    EXPECT_NEAR(el.z, er.z, 1e-3f);
    if (c.pose != AnimatorPose::Idle)
    {
        EXPECT_GE(pb.y, 0.0f);
    }
    EXPECT_EQ(pl, pb) << "arms move up and down with the body";
}

INSTANTIATE_TEST_SUITE_P(Poses, PoseOffsetTest,
                         ::testing::Values(OffsetCase{AnimatorPose::Walk, 0.25f},
                                           OffsetCase{AnimatorPose::Walk, 0.8f},
                                           OffsetCase{AnimatorPose::Run, 0.3f},
                                           OffsetCase{AnimatorPose::Cheer, 0.2f},
                                           OffsetCase{AnimatorPose::Idle, 0.6f}));

TEST(PoseOffsetTest, RunningSwingsWiderThanWalkingAndCheeringRaisesTheArms)
{
    PoseFollower arm;
    arm.part = PosePart::ArmLeft;
    Vector3 p;
    Quaternion walk, run, cheer;
    arm.PoseOffset(static_cast<int>(AnimatorPose::Walk), 0.25f, p, walk);
    arm.PoseOffset(static_cast<int>(AnimatorPose::Run), 0.25f, p, run);
    arm.PoseOffset(static_cast<int>(AnimatorPose::Cheer), 0.25f, p, cheer);
    EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), run),
              Quaternion::Angle(Quaternion::Identity(), walk));
    // A raised left arm (hanging along -Y from its shoulder) points up.
    EXPECT_GT((cheer * Vector3::Down()).y, 0.5f);
}

struct FollowerScene : ::testing::Test
{
    Runtime rt;
    SceneObject* root = SceneObject::Create("Figure");
    Animator& animator = root->AddComponent<Animator>();
    SceneObject* armObject = SceneObject::Create("Arm", &root->GetTransform());
    PoseFollower* arm = nullptr;

    FollowerScene()
    {
        rt.Module<PhysicsWorld>();
        rt.Module<AnimationSystem>();
        armObject->GetTransform().SetLocalPosition({0.4f, 1.3f, 0});
        Runtime::LifecycleBatch batch;
        arm = &armObject->AddComponent<PoseFollower>();
        arm->part = PosePart::ArmLeft;
    }
    float Travel(int frames)
    {
        float most = 0;
        for (int i = 0; i < frames; ++i)
        {
            rt.Step(1.0f / 60);
            most = std::max(
                most, Quaternion::Angle(Quaternion::Identity(), armObject->GetTransform().LocalRotation()));
        }
        return most;
    }
};

TEST_F(FollowerScene, APartSwingsWithTheWalkAndHoldsWhenSimulated)
{
    animator.SetBool("Walk", true);
    EXPECT_GT(Travel(60), 10.0f);
    EXPECT_NEAR(armObject->GetTransform().LocalPosition().x, 0.4f, 1e-5f);

    // A dynamic body of its own: the physics moves it, the pose does not.
    auto& body = armObject->AddComponent<RigidBody>();
    body.SetUseGravity(false);
    armObject->GetTransform().SetLocalRotation(Quaternion::Identity());
    rt.Step(1.0f / 60);
    const Quaternion before = armObject->GetTransform().LocalRotation();
    for (int i = 0; i < 20; ++i)
        rt.Step(1.0f / 60);
    EXPECT_LT(Quaternion::Angle(before, armObject->GetTransform().LocalRotation()), 0.5f);
}

} // namespace

namespace
{

// A swinging arm turns about its shoulder: the shoulder point stays where it was at rest.
TEST_F(FollowerScene, TheShoulderStaysPutWhileTheArmSwings)
{
    arm->pivot = {0, 0.3f, 0};
    const Vector3 shoulder = armObject->GetTransform().TransformPoint(arm->pivot);
    animator.SetBool("Run", true);
    float drift = 0;
    for (int i = 0; i < 40; ++i)
    {
        rt.Step(1.0f / 60);
        const Vector3 now = armObject->GetTransform().TransformPoint(arm->pivot);
        drift = std::max(drift, std::fabs(now.x - shoulder.x) + std::fabs(now.z - shoulder.z));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), armObject->GetTransform().LocalRotation()), 10.0f);
}

} // namespace

namespace
{

// A simulated limb pulled away from its body (gravity, no joint to hold it): held on its socket
// it turns freely but its joint point stays where the body holds it; let go, it falls away.
TEST_F(FollowerScene, ASimulatedLimbStaysOnItsSocketUnlessLetGo)
{
    for (bool keep : {true, false})
    {
        SceneObject* limb = SceneObject::Create(keep ? "Held" : "Loose", &root->GetTransform());
        limb->GetTransform().SetLocalPosition({-0.4f, 1.3f, 0});
        PoseFollower* follower = nullptr;
        {
            Runtime::LifecycleBatch batch;
            follower = &limb->AddComponent<PoseFollower>();
            follower->pivot = {0, 0.3f, 0};
            follower->keepJoined = keep;
        }
        const Vector3 socket = limb->GetTransform().TransformPoint(follower->pivot);
        auto& body = limb->AddComponent<RigidBody>();
        body.SetAngularVelocity({0, 0, 3});
        for (int i = 0; i < 30; ++i)
            rt.Step(1.0f / 60);
        const float apart = Vector3::Distance(limb->GetTransform().TransformPoint(follower->pivot), socket);
        if (keep)
            EXPECT_LT(apart, 1e-3f);
        else
            EXPECT_GT(apart, 0.5f) << "without the hold the limb falls off";
    }
}

} // namespace

namespace
{

// A part is posed while it is enabled and its object active, and only then; a destroyed part
// leaves the pose list (ASan catches a pose taken on a freed part).
TEST_F(FollowerScene, OnlyEnabledPartsArePosedAndDestroyedOnesLeave)
{
    animator.SetBool("Walk", true);
    rt.Step(1.0f / 60);
    PoseSystem& poses = rt.Module<PoseSystem>();
    ASSERT_EQ(poses.Count(), 1u);
    Transform& t = armObject->GetTransform();
    const auto movesOver = [&](int frames)
    {
        const Quaternion before = t.LocalRotation();
        float most = 0;
        for (int i = 0; i < frames; ++i)
        {
            rt.Step(1.0f / 60);
            most = std::max(most, Quaternion::Angle(before, t.LocalRotation()));
        }
        return most > 1.0f;
    };
    EXPECT_TRUE(movesOver(20));

    arm->SetEnabled(false);
    EXPECT_EQ(poses.Count(), 0u);
    EXPECT_FALSE(movesOver(20));
    arm->SetEnabled(true);
    EXPECT_TRUE(movesOver(20));

    armObject->SetActive(false);
    EXPECT_EQ(poses.Count(), 0u);
    armObject->SetActive(true);
    EXPECT_EQ(poses.Count(), 1u);
    EXPECT_TRUE(movesOver(20));

    SceneObject::Destroy(arm);
    rt.Step(1.0f / 60);
    EXPECT_EQ(poses.Count(), 0u);
    EXPECT_FALSE(movesOver(5));
}

// A part that is not turned (breathing while idle, the body's bob) keeps its rest rotation and
// moves straight up and down, whatever its pivot.
TEST_F(FollowerScene, AnUnturnedPartOnlyRisesAndFalls)
{
    const Quaternion rest = Quaternion::Euler(0, 30, 10);
    armObject->GetTransform().SetLocalRotation(rest);
    arm->part = PosePart::Body;
    arm->pivot = {0.1f, 0.3f, -0.2f};
    for (const char* pose : {"Idle", "Walk"})
    {
        animator.SetBool(pose, true);
        float lowest = 10, highest = -10;
        for (int i = 0; i < 40; ++i)
        {
            rt.Step(1.0f / 60);
            const Transform& t = armObject->GetTransform();
            EXPECT_EQ(t.LocalRotation().x, rest.x);
            EXPECT_EQ(t.LocalRotation().w, rest.w);
            EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.4f);
            EXPECT_FLOAT_EQ(t.LocalPosition().z, 0.0f);
            lowest = std::min(lowest, t.LocalPosition().y);
            highest = std::max(highest, t.LocalPosition().y);
        }
        EXPECT_GT(highest - lowest, 0.01f) << pose;
        animator.SetBool(pose, false);
    }
}

} // namespace
