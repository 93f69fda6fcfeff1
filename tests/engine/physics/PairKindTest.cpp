// Pairs the world skips while neither side can be pushed or report: they must come back as soon as
// one side changes (a kinematic body turned dynamic, a body without colliders given one).
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test
{

namespace
{

struct KindChangeCase
{
    const char* name;
    bool firstKinematic;  // the moving side starts kinematic
    bool secondHasBody;   // the resting side is a kinematic body (else static scenery)
    bool firstHollow;     // the moving side starts without its collider
    int collisionsBefore; // reports on the resting side before the change
};

class PairKindChangeTest : public PhysicsFixture, public ::testing::WithParamInterface<KindChangeCase>
{
};

} // namespace

TEST_P(PairKindChangeTest, OverlapReportedOnceTheChangeMakesItCount)
{
    const KindChangeCase& k = GetParam();
    SceneObject* rest = Make("Rest", {0, 0, 0}, "Rest");
    AddBox(rest, {2, 1, 2});
    if (k.secondHasBody) AddBody(rest, false, true);
    auto& restLog = rest->AddComponent<ContactRecorder>();

    SceneObject* mover = Make("Mover", {0, 0.9f, 0}, "Mover"); // sinks 0.1 into the rest
    RigidBody& rb = AddBody(mover, false, k.firstKinematic);
    BoxCollider& box = AddBox(mover, {1, 1, 1});
    if (k.firstHollow) box.SetEnabled(false);
    Steps(5);
    EXPECT_EQ(restLog.Count("collision"), k.collisionsBefore);

    // Make the pair count: the mover becomes dynamic and solid where it stands, still overlapping.
    rb.SetIsKinematic(false);
    box.SetEnabled(true);
    Steps(2);
    EXPECT_EQ(restLog.Count("collision"), k.collisionsBefore + 1);
    ASSERT_NE(restLog.First("collision"), nullptr);
    EXPECT_EQ(restLog.First("collision")->otherTag, "Mover");
}

INSTANTIATE_TEST_SUITE_P(Cases, PairKindChangeTest,
                         ::testing::Values(KindChangeCase{"KinematicOnStatic", true, false, false, 0},
                                           KindChangeCase{"KinematicOnKinematic", true, true, false, 0},
                                           KindChangeCase{"HollowKinematicOnStatic", true, false, true, 0},
                                           KindChangeCase{"HollowDynamicOnKinematic", false, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Triggers still see bodies the world does not move, whichever side carries the trigger.
struct TriggerSeesCase
{
    const char* name;
    bool triggerOnKinematic; // the trigger is carried by a kinematic body (else it is lone scenery)
    bool otherKinematic;     // the solid side is a kinematic body (else static scenery)
    int enters;              // reports on the trigger side
};

class TriggerSeesStillTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerSeesCase>
{
};

TEST_P(TriggerSeesStillTest, EnterMatchesWhoCanReport)
{
    const TriggerSeesCase& k = GetParam();
    SceneObject* zone = Make("Zone", {0, 0, 0}, "Zone");
    if (k.triggerOnKinematic) AddBody(zone, false, true);
    AddBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* solid = Make("Solid", {0.5f, 0, 0}, "Solid");
    if (k.otherKinematic) AddBody(solid, false, true);
    AddBox(solid, {1, 1, 1});
    Steps(5);
    EXPECT_EQ(zoneLog.Count("enter"), k.enters);
    // Moving the solid side out is an exit only where there was an enter.
    solid->GetTransform().SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(zoneLog.Count("exit"), k.enters);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerSeesStillTest,
                         ::testing::Values(TriggerSeesCase{"KinematicTriggerStaticBox", true, false, 1},
                                           TriggerSeesCase{"KinematicTriggerKinematicBox", true, true, 1},
                                           TriggerSeesCase{"StaticTriggerKinematicBox", false, true, 1},
                                           TriggerSeesCase{"StaticTriggerStaticBox", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace physics_test
