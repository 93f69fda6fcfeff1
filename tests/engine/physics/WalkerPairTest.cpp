// Walkers moved by code a little every step (kinematic bodies, the triggers they carry) and the
// scenery around them: whichever side is still, every pair that can report forms as they meet and
// ends as they part, and pairs that cannot report never reach the reports.
#include "PhysicsFixture.h"

namespace physics_test
{
namespace
{

enum class Kind
{
    StaticBox,       // scenery
    StaticTrigger,   // a zone
    KinematicBox,    // a walker's body
    KinematicSensor, // a trigger carried by a walker
    DormantSensor,   // the same, dormant
    DynamicBox,      // pushed by the world (no gravity here)
};

struct WalkCase
{
    const char* name;
    Kind walker;
    Kind still;
    int reports; // enter + exit (or collision) reports on the still side
};

class WalkerPairTest : public PhysicsFixture, public ::testing::WithParamInterface<WalkCase>
{
protected:
    SceneObject* Build(const char* name, Kind k, const Vector3& at)
    {
        SceneObject* o = Make(name, at, name);
        const bool body = k == Kind::KinematicBox || k == Kind::KinematicSensor || k == Kind::DormantSensor ||
                          k == Kind::DynamicBox;
        if (body) AddBody(o, false, k != Kind::DynamicBox);
        const bool trigger =
            k == Kind::StaticTrigger || k == Kind::KinematicSensor || k == Kind::DormantSensor;
        if (k == Kind::KinematicSensor || k == Kind::DormantSensor)
        {
            // The sensor sits on a child, as a passenger's does.
            SceneObject* child = Make(std::string(name) + " sensor", at, name, 0, &o->GetTransform());
            auto& s = AddShape(child, Shape::Sphere, 1.0f);
            s.isTrigger = true;
            s.SetDormant(k == Kind::DormantSensor);
        }
        else
            AddBox(o, {1, 1, 1}, trigger);
        return o;
    }
};

} // namespace

TEST_P(WalkerPairTest, MeetingAndPartingIsReportedOnce)
{
    const WalkCase& c = GetParam();
    SceneObject* still = Build("Still", c.still, {0, 0, 0});
    auto& log = still->AddComponent<ContactRecorder>();
    SceneObject* walker = Build("Walker", c.walker, {-4, 0, 0});
    Steps(2);
    // Small steps, as a walker takes: most stay inside the broadphase's fattened box, some leave it.
    for (int i = 0; i < 160; ++i)
    {
        walker->GetTransform().SetPosition({-4 + 0.05f * static_cast<float>(i + 1), 0, 0});
        Steps(1);
    }
    ASSERT_NEAR(walker->GetTransform().Position().x, 4, 1e-3f);
    // A carried sensor reports to its body's object too, where the log is.
    EXPECT_EQ(log.Count("enter") + log.Count("exit") + log.Count("collision"), c.reports);
    if (c.reports == 2)
    {
        EXPECT_EQ(log.Count("enter"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkerPairTest,
    ::testing::Values(WalkCase{"WalkerIntoZone", Kind::KinematicBox, Kind::StaticTrigger, 2},
                      WalkCase{"SensorOverScenery", Kind::KinematicSensor, Kind::StaticBox, 2},
                      WalkCase{"SensorPastWalker", Kind::KinematicSensor, Kind::KinematicBox, 2},
                      WalkCase{"WalkerPastSensor", Kind::KinematicBox, Kind::KinematicSensor, 2},
                      WalkCase{"DormantSensorPastAwakeSensor", Kind::DormantSensor, Kind::KinematicSensor, 2},
                      WalkCase{"AwakeSensorPastDormantSensor", Kind::KinematicSensor, Kind::DormantSensor, 2},
                      WalkCase{"DormantSensorIntoZone", Kind::DormantSensor, Kind::StaticTrigger, 2},
                      WalkCase{"WalkerPushesBox", Kind::KinematicBox, Kind::DynamicBox, 1},
                      WalkCase{"WalkerPastWalker", Kind::KinematicBox, Kind::KinematicBox, 0},
                      WalkCase{"WalkerThroughScenery", Kind::KinematicBox, Kind::StaticBox, 0},
                      WalkCase{"DormantSensorPastDormantSensor", Kind::DormantSensor, Kind::DormantSensor, 0},
                      WalkCase{"DormantSensorPastWalker", Kind::DormantSensor, Kind::KinematicBox, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rays and sweeps find the walkers and the scenery as well as the bodies the world moves.
TEST_F(PhysicsFixture, RaysHitWalkersAndScenery)
{
    SceneObject* scenery = Make("Scenery", {0, 0, 5});
    AddBox(scenery, {1, 1, 1});
    SceneObject* walker = Make("Walker", {3, 0, 5});
    AddBody(walker, false, true);
    AddBox(walker, {1, 1, 1});
    SceneObject* mover = Make("Mover", {6, 0, 5});
    AddBody(mover, false);
    AddBox(mover, {1, 1, 1});
    Steps(1);
    walker->GetTransform().SetPosition({3, 0, 6}); // moved after it joined
    Steps(1);
    const struct
    {
        Vector3 origin;
        const char* hit;
    } rays[] = {{{0, 0, 0}, "Scenery"}, {{3, 0, 0}, "Walker"}, {{6, 0, 0}, "Mover"}};
    for (const auto& r : rays)
    {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{r.origin, Vector3::Forward()}, hit, 20)) << r.hit;
        EXPECT_EQ(hit.object->Name(), r.hit);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 0, 0}, Vector3::Forward()}, hit, 20));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f) << "the walker where it went, not where it joined";
}

} // namespace physics_test
