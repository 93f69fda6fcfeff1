// What a crowd costs while nobody touches it: dormant triggers pair only with awake ones, and a
// kinematic body with nothing to touch is kept out of Bullet until it can matter.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/HingeJoint.h"

namespace physics_test
{
namespace
{

struct DormantCase
{
    const char* name;
    bool sensorDormant;
    bool visitorTrigger; // false: a solid body
    bool visitorDormant;
    bool reported;
};

class DormantPairTest : public PhysicsFixture, public ::testing::WithParamInterface<DormantCase>
{
};

TEST_P(DormantPairTest, DormantTriggerPairsOnlyWithAnAwakeTrigger)
{
    const DormantCase c = GetParam();
    SceneObject* sensor = Make("Sensor", {0, 0, 0}, "People");
    AddBody(sensor, false, true);
    auto& sensorShape = AddShape(sensor, Shape::Sphere, 1.0f);
    sensorShape.isTrigger = true;
    sensorShape.SetDormant(c.sensorDormant);
    auto& sensorLog = sensor->AddComponent<ContactRecorder>();

    SceneObject* visitor = Make("Visitor", {-3, 0, 0}, "People");
    auto& rb = AddBody(visitor, false);
    auto& visitorShape = AddShape(visitor, Shape::Sphere, 1.0f);
    visitorShape.isTrigger = c.visitorTrigger;
    visitorShape.SetDormant(c.visitorDormant);
    auto& visitorLog = visitor->AddComponent<ContactRecorder>();
    rb.SetVelocity({5, 0, 0});
    Steps(60); // from x = -3 to x = 3: through the sensor and out

    ASSERT_GT(visitor->GetTransform().Position().x, 2.0f);
    const int expected = c.reported ? 1 : 0;
    for (const ContactRecorder* log : {&sensorLog, &visitorLog})
    {
        EXPECT_EQ(log->Count("enter"), expected);
        EXPECT_EQ(log->Count("exit"), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DormantPairTest,
                         ::testing::Values(DormantCase{"TwoDormantTriggers", true, true, true, false},
                                           DormantCase{"DormantMeetsAwakeTrigger", true, true, false, true},
                                           DormantCase{"AwakeMeetsDormantTrigger", false, true, true, true},
                                           DormantCase{"DormantMeetsSolidBody", true, false, false, false},
                                           DormantCase{"AwakeMeetsSolidBody", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two carried triggers that overlap from the start, both dormant.
class DormantSwitchTest : public PhysicsFixture
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B"})
        {
            SceneObject* o = Make(name, {0, 0, 0}, "People");
            AddBody(o, false, true);
            Collider& c = AddShape(o, Shape::Sphere, 1.0f);
            c.isTrigger = true;
            c.SetDormant(true);
            (name[0] == 'A' ? a : b) = &c;
            (name[0] == 'A' ? aLog : bLog) = &o->AddComponent<ContactRecorder>();
        }
        b->GetTransform().SetPosition({0.5f, 0, 0});
    }
    int Events() const { return static_cast<int>(aLog->log.size() + bLog->log.size()); }

    Collider* a = nullptr;
    Collider* b = nullptr;
    ContactRecorder* aLog = nullptr;
    ContactRecorder* bLog = nullptr;
};

TEST_F(DormantSwitchTest, WakingAndFallingDormantWhileOverlappingReportNothing)
{
    Steps(3);
    EXPECT_EQ(Events(), 0);
    a->SetDormant(false);
    Steps(3);
    EXPECT_EQ(Events(), 0) << "the overlap was there all along: no enter on waking";

    b->GetTransform().SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(aLog->Count("exit"), 1);
    EXPECT_EQ(bLog->Count("exit"), 1);
    b->GetTransform().SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(aLog->Count("enter"), 1);
    EXPECT_EQ(bLog->Count("enter"), 1);

    a->SetDormant(true);
    Steps(3);
    b->GetTransform().SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(Events(), 4) << "falling dormant ends the pair without an exit, and nothing after";
    EXPECT_TRUE(a->IsDormant());
}

TEST_F(DormantSwitchTest, AnOverlapThatBeginsInTheStepOfWakingIsReported)
{
    b->GetTransform().SetPosition({5, 0, 0});
    Steps(3);
    // Woken and moved into the other in the same frame, as a flung passenger's sensor reaching a
    // wagon in its first step: only what was there before the wake goes without an enter.
    a->SetDormant(false);
    b->GetTransform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(aLog->Count("enter"), 1);
    EXPECT_EQ(bLog->Count("enter"), 1);
    Steps(3);
    EXPECT_EQ(Events(), 2) << "once";
}

// A trigger carried by a fast body, awake or dormant, meets a small awake one only in the middle of
// a fixed step's internal steps: its box follows the body from one internal step to the next.
TEST_F(PhysicsFixture, ACarriedTriggerIsMetBetweenTheInternalStepsOfAFixedStep)
{
    for (const bool dormant : {false, true})
    {
        SCOPED_TRACE(dormant ? "dormant" : "awake");
        SceneObject* sensor = Make("Sensor", {0.5f, 0, 0}, "People");
        AddShape(sensor, Shape::Sphere, 0.2f).isTrigger = true;
        auto& sensorLog = sensor->AddComponent<ContactRecorder>();

        SceneObject* visitor = Make("Visitor", {0, 0, 0}, "People");
        auto& rb = AddBody(visitor, false);
        Collider& carried = AddShape(visitor, Shape::Sphere, 0.2f);
        carried.isTrigger = true;
        carried.SetDormant(dormant);
        World().SetSubSteps(4);
        rb.SetVelocity({50, 0, 0}); // a quarter metre an internal step: at x = 0.5 only in the third
        Steps(1);
        EXPECT_EQ(sensorLog.Count("enter"), 1);
        Steps(2);
        EXPECT_EQ(sensorLog.Count("enter"), 1);
        EXPECT_EQ(sensorLog.Count("exit"), 1);
        World().SetSubSteps(1);
        SceneObject::Destroy(sensor);
        SceneObject::Destroy(visitor);
        Steps(1);
    }
}

TEST_F(PhysicsFixture, KinematicBodyWithNothingToTouchStaysOutOfBulletUntilItCanMatter)
{
    SceneObject* anchor = Make("Anchor", {0, 5, 0});
    AddBody(anchor, false, true);
    AddShape(anchor, Shape::Sphere, 0.2f);
    Steps(1);
    const int withAnchor = World().ObjectCount();

    SceneObject* limb = Make("Limb", {1, 5, 0});
    auto& limbBody = AddBody(limb, true, true);
    auto& hinge = limb->AddComponent<HingeJoint>();
    hinge.axis = {0, 0, 1};
    hinge.connectedBody = anchor->GetComponent<RigidBody>();
    hinge.anchor = {-1, 0, 0};
    Steps(2);
    EXPECT_TRUE(limbBody.IsInWorld());
    EXPECT_EQ(World().ObjectCount(), withAnchor) << "a kinematic body without colliders is parked";

    // Moved while parked, then woken with a shape: it starts where its transform is, on its joint.
    anchor->GetTransform().SetPosition({0, 6, 0});
    limb->GetTransform().SetPosition({1, 6, 0});
    Steps(1);
    AddShape(limb, Shape::Sphere, 0.3f);
    limbBody.SetIsKinematic(false);
    Steps(1);
    EXPECT_EQ(World().ObjectCount(), withAnchor + 1);
    EXPECT_NEAR(limbBody.Position().y, 6.0f, 0.05f);
    float lowest = 6, widest = 0;
    for (int i = 0; i < 60; ++i)
    {
        Steps(1);
        lowest = std::min(lowest, limbBody.Position().y);
        widest = std::max(widest, std::fabs(Vector3::Distance(limbBody.Position(), {0, 6, 0}) - 1.0f));
    }
    EXPECT_LT(lowest, 5.2f) << "it swings down under gravity";
    EXPECT_LT(widest, 0.1f) << "on its hinge";

    limbBody.SetIsKinematic(true);
    limb->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(World().ObjectCount(), withAnchor) << "parked again";
}

} // namespace
} // namespace physics_test
