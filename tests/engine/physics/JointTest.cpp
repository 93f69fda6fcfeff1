// Joints for ragdolls: a limb hanging from a fixed anchor by a hinge or a cone-twist joint.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test
{
namespace
{

enum class Kind
{
    Hinge,
    ConeTwist
};

struct JointCase
{
    Kind kind;
    float limitDegrees; // 0: no limit
};

// The anchor sits at (0, 5, 0); a limb (a capsule 2 long along X) hangs from it by its end, starting
// level, and swings down under gravity.
class PendulumTest : public PhysicsFixture, public ::testing::WithParamInterface<JointCase>
{
protected:
    void SetUp() override
    {
        anchor = Make("Anchor", {0, 5, 0});
        AddBody(anchor, false, true);
        AddShape(anchor, Shape::Sphere, 0.2f);
        limb = Make("Limb", {k_Arm, 5, 0});
        limbBody = &AddBody(limb);
        auto& shape = limb->AddComponent<CapsuleCollider>();
        shape.direction = 0;
        shape.radius = 0.2f;
        shape.height = 2 * k_Arm;
        const JointCase c = GetParam();
        if (c.kind == Kind::Hinge)
        {
            auto& h = limb->AddComponent<HingeJoint>();
            h.axis = {0, 0, 1};
            h.useLimits = c.limitDegrees > 0;
            h.limitMin = -c.limitDegrees;
            h.limitMax = c.limitDegrees;
            joint = &h;
        }
        else
        {
            auto& j = limb->AddComponent<ConeTwistJoint>();
            j.axis = {-1, 0, 0}; // along the arm
            j.swingAxis = {0, 1, 0};
            const float limit = c.limitDegrees > 0 ? c.limitDegrees : 179.0f;
            j.swing1Limit = j.swing2Limit = limit;
            joint = &j;
        }
        joint->connectedBody = anchor->GetComponent<RigidBody>();
        joint->anchor = {-k_Arm, 0, 0};
    }

    float ArmLength() const { return Vector3::Distance(limbBody->Position(), {0, 5, 0}); }

    static constexpr float k_Arm = 1.0f; // pivot to the limb's centre
    SceneObject* anchor = nullptr;
    SceneObject* limb = nullptr;
    RigidBody* limbBody = nullptr;
    Joint* joint = nullptr;
};

TEST_P(PendulumTest, LimbSwingsOnItsArmWithinTheLimit)
{
    const JointCase c = GetParam();
    float lowest = 5.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        ASSERT_TRUE(joint->IsConnected());
        EXPECT_NEAR(ArmLength(), k_Arm, 0.03f) << "step " << i;
        lowest = std::min(lowest, limbBody->Position().y);
    }
    if (c.limitDegrees > 0)
    {
        const float floorOfSwing = 5.0f - k_Arm * std::sin((c.limitDegrees + 4) * Mathf::Deg2Rad);
        EXPECT_GT(lowest, floorOfSwing) << "the limit holds the limb up";
        EXPECT_LT(lowest, 5.0f - k_Arm * std::sin((c.limitDegrees - 4) * Mathf::Deg2Rad))
            << "but it swings that far";
        if (c.kind == Kind::Hinge)
        {
            EXPECT_LE(std::fabs(static_cast<HingeJoint*>(joint)->Angle()), c.limitDegrees + 4);
        }
    }
    else
    {
        EXPECT_LT(lowest, 5.0f - k_Arm * 0.95f) << "free: it swings through the bottom";
    }
}

TEST_P(PendulumTest, LinkGoesWithEitherBody)
{
    Steps(5);
    ASSERT_TRUE(joint->IsConnected());
    anchor->GetComponent<RigidBody>()->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(joint->IsConnected());
    anchor->GetComponent<RigidBody>()->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(joint->IsConnected()) << "made again when both are back";
    EXPECT_NEAR(ArmLength(), k_Arm, 0.05f);

    const float yBefore = limbBody->Position().y;
    SceneObject::Destroy(anchor);
    Steps(60);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_FALSE(joint->connectedBody);
    // 1.2 s of free fall is over 7 units.
    EXPECT_LT(limbBody->Position().y, yBefore - 5.0f) << "nothing holds the limb any more";
}

// The link dropped and made again (a ragdoll given back to its pool and out again) takes the limits
// the joint has by then, whatever it had before.
TEST_P(PendulumTest, LinkMadeAgainTakesTheLimitsAsTheyAreNow)
{
    Steps(5);
    ASSERT_TRUE(joint->IsConnected());
    joint->SetEnabled(false);
    Steps(1);
    ASSERT_FALSE(joint->IsConnected());
    constexpr float k_Limit = 10;
    if (auto* h = dynamic_cast<HingeJoint*>(joint))
    {
        h->useLimits = true;
        h->limitMin = -k_Limit;
        h->limitMax = k_Limit;
    }
    else
    {
        auto* c = static_cast<ConeTwistJoint*>(joint);
        c->swing1Limit = c->swing2Limit = k_Limit;
    }
    // Back where the link was first made, at rest.
    limb->GetTransform().SetPositionAndRotation({k_Arm, 5, 0}, Quaternion::Identity());
    limbBody->SetVelocity({0, 0, 0});
    limbBody->SetAngularVelocity({0, 0, 0});
    joint->SetEnabled(true);
    float lowest = 5.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        lowest = std::min(lowest, limbBody->Position().y);
    }
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(ArmLength(), k_Arm, 0.03f);
    EXPECT_GT(lowest, 5.0f - k_Arm * std::sin((k_Limit + 4) * Mathf::Deg2Rad)) << "the new limit holds";
}

// A hard kick across the arm: its step takes extra internal steps, the swing before it takes the
// world's own count.
TEST_P(PendulumTest, ExtraInternalStepsOnlyWhileTheLinkIsPulledApart)
{
    World().SetSubSteps(2);
    World().SetJointSubSteps(6);
    World().SetJointSolverIterations(40);
    Steps(3);
    ASSERT_TRUE(joint->IsConnected());
    EXPECT_EQ(World().LastSubSteps(), 2) << "a swing under gravity pulls slowly";
    // 60 units per second pull the anchors 1.2 apart in one step.
    limbBody->SetVelocity({0, 60, 0});
    Steps(1);
    EXPECT_EQ(World().LastSubSteps(), 3);
    float stretch = 0;
    for (int i = 0; i < 25; ++i)
    {
        Steps(1);
        stretch = std::max(stretch, std::abs(ArmLength() - k_Arm));
    }
    // A limit stops the whirl after it: the link holds and the world's own count comes back. (A free
    // limb whirled this fast stretches its link by a tenth of the arm.)
    if (GetParam().limitDegrees == 0) return;
    EXPECT_LT(stretch, 0.05f);
    EXPECT_EQ(World().LastSubSteps(), 2);
}

// The link takes the full solver passes only around a hard pull: not in a swing under gravity, but
// in the step of a kick across the arm and the next few (the shock runs through a doll over them),
// and no more once a limit has stopped the whirl.
TEST_P(PendulumTest, FullSolverPassesOnlyAroundAHardPull)
{
    World().SetJointSubSteps(6);
    World().SetJointSolverIterations(40);
    for (int i = 0; i < 10; ++i)
    {
        Steps(1);
        ASSERT_EQ(World().LastHardJoints(), 0) << "a swing under gravity, step " << i;
    }
    limbBody->SetVelocity({0, 60, 0});
    for (int i = 0; i < 5; ++i)
    {
        Steps(1);
        EXPECT_EQ(World().LastHardJoints(), 1) << "step " << i << " after the kick";
    }
    Steps(25);
    if (GetParam().limitDegrees > 0)
    {
        EXPECT_EQ(World().LastHardJoints(), 0) << "the limit stopped it";
    }

    // Without a count of their own, joints keep the world's even when kicked; the steps still come.
    World().SetJointSolverIterations(0);
    limbBody->SetVelocity({0, 60, 0});
    Steps(1);
    EXPECT_EQ(World().LastHardJoints(), 0);
    EXPECT_GT(World().LastSubSteps(), 1);
}

// A limb parked (kinematic with its shape off) and woken again: back in Bullet its link is planned
// again, so a kick right after waking gets the full passes and the extra steps. A second limb linked
// while the first is parked changes the world's joints in between.
TEST_P(PendulumTest, LinkWokenFromParkingIsPlannedAgain)
{
    World().SetJointSubSteps(6);
    World().SetJointSolverIterations(40);
    auto* shape = limb->GetComponent<CapsuleCollider>();
    for (int round = 0; round < 2; ++round)
    {
        limbBody->SetIsKinematic(true);
        shape->SetEnabled(false);
        Steps(2);
        if (round == 0)
        {
            SceneObject* other = Make("Other", {-k_Arm, 5, 0});
            AddBody(other);
            AddShape(other, Shape::Sphere, 0.2f);
            auto& h = other->AddComponent<HingeJoint>();
            h.axis = {0, 0, 1};
            h.connectedBody = anchor->GetComponent<RigidBody>();
            h.anchor = {k_Arm, 0, 0};
        }
        Steps(2);
        ASSERT_EQ(World().LastHardJoints(), 0) << "round " << round;
        shape->SetEnabled(true);
        limbBody->SetIsKinematic(false);
        Steps(1);
        limbBody->SetVelocity({0, 60, 0});
        Steps(1);
        EXPECT_EQ(World().LastHardJoints(), 1) << "round " << round;
        EXPECT_GT(World().LastSubSteps(), 1) << "round " << round;
        Steps(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PendulumTest,
                         ::testing::Values(JointCase{Kind::Hinge, 0}, JointCase{Kind::Hinge, 30},
                                           JointCase{Kind::ConeTwist, 0}, JointCase{Kind::ConeTwist, 30}),
                         [](const auto& info)
                         {
                             return std::string(info.param.kind == Kind::Hinge ? "Hinge" : "ConeTwist") +
                                    (info.param.limitDegrees > 0 ? "Limited" : "Free");
                         });

TEST_F(PhysicsFixture, LinkedPartsDoNotCollideWithEachOther)
{
    // Two overlapping boxes, linked: without the link they would push each other apart.
    SceneObject* a = Make("A", {0, 0, 0});
    AddBody(a, false);
    AddBox(a, {1, 1, 1});
    SceneObject* b = Make("B", {0.5f, 0, 0});
    AddBody(b, false);
    AddBox(b, {1, 1, 1});
    auto& j = b->AddComponent<ConeTwistJoint>();
    j.connectedBody = a->GetComponent<RigidBody>();
    j.anchor = {-0.25f, 0, 0};
    Steps(20);
    EXPECT_NEAR(a->GetTransform().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b->GetTransform().Position().x, 0.5f, 1e-3f);
}

TEST_F(PhysicsFixture, BodiesWithoutJointsTakeTheWorldsOwnInternalSteps)
{
    World().SetJointSubSteps(6);
    SceneObject* o = Make("Fast", {0, 5, 0});
    AddBody(o, false).SetVelocity({0, 0, 500});
    AddShape(o, Shape::Sphere);
    Steps(2);
    EXPECT_EQ(World().LastSubSteps(), 1);
    EXPECT_EQ(World().JointSubSteps(), 6);
    World().SetJointSubSteps(0);
    EXPECT_EQ(World().JointSubSteps(), 1) << "at least one";
}

} // namespace
} // namespace physics_test
