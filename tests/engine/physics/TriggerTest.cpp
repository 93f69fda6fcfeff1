// Trigger enter / exit reports: once each, to both objects, with the other collider.
#include "PhysicsFixture.h"

#include "engine/math/Quaternion.h"

namespace physics_test
{
namespace
{

// One run of the gate test: which shape flies through, and whether the body's own object or a
// child holds it. The second choice decides whose tag the gate is expected to report.
struct PassCase
{
    Shape shape;
    bool colliderOnChild; // the shape sits on a child of the body's object
};

class TriggerPassTest : public PhysicsFixture, public ::testing::WithParamInterface<PassCase>
{
};

// The body starts at z = -3 and has no gravity, so it keeps 5 units per second and ends near z =
// 7. The gate fills only z = -0.25 to 0.25, so a run holds one entry and one exit, and a report
// repeated on each overlapping step would push a count above 1.
TEST_P(TriggerPassTest, EnterAndExitReportedOnceEachToBothSides)
{
    const PassCase c = GetParam();
    SceneObject* gate = Make("Gate", {0, 0, 0}, "Wagon");
    AddBox(gate, {4, 4, 0.5f}, true);
    auto& gateLog = gate->AddComponent<ContactRecorder>();

    SceneObject* body = Make("Body", {0, 0, -3}, "Passenger");
    auto& rb = AddBody(body, false);
    auto& bodyLog = body->AddComponent<ContactRecorder>();
    SceneObject* holder = body;
    if (c.colliderOnChild)
    {
        // The part is raised by 0.2, well within the gate's half height of 2, so it crosses the
        // gate just as a shape on the body itself would. Its own tag tells it apart from the body
        // in the gate's log.
        holder = Make("Part", {0, 0.2f, -3}, "Limb", 0, &body->GetTransform());
        holder->AddComponent<ContactRecorder>();
    }
    AddShape(holder, c.shape, 0.5f);
    rb.SetVelocity({0, 0, 5});
    Steps(100); // 10 units: through the gate and well past it

    // Reaching z = 5 shows that the trigger did not stop the body; without this check, a body
    // stuck in the gate would fail only on the missing exits.
    EXPECT_GT(body->GetTransform().Position().z, 5.0f);
    // The gate is told of the collider it met, so the tag is that of the object holding the shape,
    // not that of the body above it.
    const std::string shapeTag = c.colliderOnChild ? "Limb" : "Passenger";
    EXPECT_EQ(gateLog.Count("enter"), 1);
    EXPECT_EQ(gateLog.Count("exit"), 1);
    ASSERT_NE(gateLog.First("enter"), nullptr);
    EXPECT_EQ(gateLog.First("enter")->otherTag, shapeTag);
    EXPECT_EQ(gateLog.First("exit")->otherTag, shapeTag);
    // The body's object hears about its child's collider too.
    EXPECT_EQ(bodyLog.Count("enter"), 1);
    EXPECT_EQ(bodyLog.Count("exit"), 1);
    ASSERT_FALSE(bodyLog.log.empty());
    // The counts alone would also accept an exit logged before its enter, so the order is checked
    // here.
    EXPECT_EQ(bodyLog.log.front().kind, "enter");
    EXPECT_EQ(bodyLog.log.front().otherTag, "Wagon");
    if (c.colliderOnChild)
    {
        // With the shape on a child, both the child and the body's object hear the pair, once
        // each.
        const auto* partLog = holder->GetComponent<ContactRecorder>();
        EXPECT_EQ(partLog->Count("enter"), 1);
        EXPECT_EQ(partLog->Count("exit"), 1);
    }
    EXPECT_EQ(gateLog.Count("collision") + bodyLog.Count("collision"), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerPassTest,
                         ::testing::Values(PassCase{Shape::Sphere, false}, PassCase{Shape::Box, false},
                                           PassCase{Shape::Capsule, false}, PassCase{Shape::Sphere, true},
                                           PassCase{Shape::Box, true}, PassCase{Shape::Capsule, true}),
                         [](const auto& info) {
                             // The suffix keeps the two runs of each shape apart, as GoogleTest
                             // needs unique names within a suite.
                             return std::string(ShapeName(info.param.shape)) +
                                    (info.param.colliderOnChild ? "OnChild" : "");
                         });

// A box turned 45 degrees: near its corners its bounding box overlaps things its shape does not.
struct CornerCase
{
    Vector3 position;
    // Whether the probe, a sphere of radius 0.2 around the position, reaches into the turned box
    // itself.
    bool inside;
};

class RotatedTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<CornerCase>
{
};

// The probe is kinematic and never moved, so the outcome depends on its position alone. After the
// turn, the side faces lie 1 unit from the centre along the diagonals. A probe at (1, 0, 1) is
// 1.414 out, and its near side at 1.214 misses the face, although it lies within the bounding box.
// At (0.8415, 0, -0.8415) it is 1.19 out, and its near side at 0.99 is just inside.
TEST_P(RotatedTriggerTest, OnlyRealOverlapCounts)
{
    SceneObject* zone = Make("Zone", {0, 0, 0}, "Zone");
    zone->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    AddBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* probe = Make("Probe", GetParam().position, "Probe");
    AddBody(probe, false, true);
    AddShape(probe, Shape::Sphere, 0.4f);
    Steps(5);
    EXPECT_EQ(zoneLog.Count("enter"), GetParam().inside ? 1 : 0);
    // Nothing moves during the five steps, so an exit here would mean that an overlap was dropped
    // while it still held.
    EXPECT_EQ(zoneLog.Count("exit"), 0);
}

// The box's corners lie at distance sqrt(2) along X and Z; its bounding box spans ±sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Positions, RotatedTriggerTest,
    ::testing::Values(CornerCase{{1.0f, 0, 1.0f}, false}, CornerCase{{-1.0f, 0, 1.0f}, false},
                      CornerCase{{1.15f, 0, -1.15f}, false}, CornerCase{{0.6f, 0, 0.6f}, true},
                      CornerCase{{1.3f, 0, 0}, true}, CornerCase{{0, 0.9f, -1.2f}, true},
                      // 0.01 short of a face, then 0.01 into it: Bullet also keeps
                      // points that are a little apart.
                      CornerCase{{0.8556f, 0, -0.8556f}, false}, CornerCase{{0.8415f, 0, -0.8415f}, true}));

// Which kind of body carries the trigger over a plain static box.
class TriggerOnBodyTest : public PhysicsFixture, public ::testing::WithParamInterface<bool>
{
};

// The sensor spans y = -0.05 to 0.45 and lies wholly inside the crate, which has no body of its
// own. The body on the sensor's side is enough for the pair to report, whether it is kinematic or
// dynamic.
TEST_P(TriggerOnBodyTest, TriggerCarriedByBodyReportsStaticBox)
{
    const bool kinematic = GetParam();
    SceneObject* crate = Make("Crate", {0, 0, 0}, "Crate");
    AddBox(crate, {1, 1, 1});
    auto& crateLog = crate->AddComponent<ContactRecorder>();
    SceneObject* sensor = Make("Sensor", {0, 0.2f, 0}, "Sensor");
    AddBody(sensor, false, kinematic);
    AddBox(sensor, {0.5f, 0.5f, 0.5f}, true);
    auto& sensorLog = sensor->AddComponent<ContactRecorder>();
    Steps(5);
    EXPECT_EQ(sensorLog.Count("enter"), 1);
    EXPECT_EQ(crateLog.Count("enter"), 1);
    ASSERT_NE(sensorLog.First("enter"), nullptr);
    EXPECT_EQ(sensorLog.First("enter")->otherTag, "Crate");
    // Exact equality is meant: without gravity, even the dynamic body has no reason to shift
    // unless the overlap pushes it.
    EXPECT_EQ(sensor->GetTransform().Position(), Vector3(0, 0.2f, 0)); // a trigger pushes nothing
}

INSTANTIATE_TEST_SUITE_P(BodyKinds, TriggerOnBodyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

// The wall spans x = 0 to 1 and the zone x = -1 to 1, so they do overlap. The silence comes from
// neither side having a body.
TEST_F(PhysicsFixture, StaticTriggerAndStaticColliderReportNothing)
{
    SceneObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* wall = Make("Wall", {0.5f, 0, 0});
    AddBox(wall, {1, 1, 1});
    Steps(5);
    EXPECT_TRUE(zoneLog.log.empty());
}

// Scenery without a body that code moves (a train's wagon zone) still reports and is still hit.
TEST_F(PhysicsFixture, MovedSceneryFollowsItsTransform)
{
    // Zone and wall both start at x = 10 with a half width of 1, out of reach of the rider and of
    // the ray cast later along x = 0. What is found there at the end can only come from their
    // moves.
    SceneObject* zone = Make("Zone", {10, 0, 0}, "Wagon");
    AddBox(zone, {2, 2, 2}, true);
    SceneObject* wall = Make("Wall", {10, 0, 5});
    AddBox(wall, {2, 2, 0.2f});
    SceneObject* rider = Make("Rider", {0, 0, 0}, "Passenger");
    AddBody(rider, false, true);
    AddShape(rider, Shape::Sphere, 0.5f);
    auto& riderLog = rider->AddComponent<ContactRecorder>();
    Steps(3);
    EXPECT_EQ(riderLog.Count("enter"), 0);
    for (int i = 1; i <= 10; ++i)
    {
        // The zone's near face reaches the rider's radius of 0.25 once the centre is at x = 1, on
        // the ninth move. The tenth leaves it overlapping, so a single enter is expected.
        zone->GetTransform().SetPosition({10.0f - i, 0, 0});
        wall->GetTransform().SetPosition({10.0f - i, 0, 5});
        Steps(1);
    }
    EXPECT_EQ(riderLog.Count("enter"), 1);
    ASSERT_NE(riderLog.First("enter"), nullptr);
    EXPECT_EQ(riderLog.First("enter")->otherTag, "Wagon");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.object.Get(), wall);
    // The wall is 0.2 thick around z = 5, so a ray coming from z = 10 meets its face at 5.1, after
    // 4.9 units.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
}

// Taking a collider away while it overlaps a trigger must still close the overlap.
enum class Removal
{
    DisableBodyCollider,
    DeactivateBodyObject,
    DestroyBodyObject,
    DisableRigidBody,
    DisableTriggerCollider,
    DestroyTriggerObject
};

// One way of ending the overlap, with what can be checked afterwards.
struct RemovalCase
{
    Removal how;
    const char* name;
    // For the two destroying cases this must name the side that is left, since the test reads that
    // side's recorder after the destruction.
    bool triggerSideSurvives; // else the body side is the one to hear the exit
    // False for destroyed objects, which have nothing left to switch back on; the test then stops
    // after the exit.
    bool canComeBack;
};

class RemovalInsideTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<RemovalCase>
{
};

// The probe sits still at the zone's centre, so each report after the first enter comes from the
// switch and not from movement. With the way back, the survivor should hold enter, exit, enter:
// two enters and one exit.
TEST_P(RemovalInsideTriggerTest, ExitReportedOnceAndEnterAgainWhenBack)
{
    const RemovalCase c = GetParam();
    SceneObject* zone = Make("Zone", {0, 0, 0}, "Zone");
    auto& zoneBox = AddBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* body = Make("Body", {0, 0, 0}, "Passenger");
    auto& rb = AddBody(body, false, true);
    Collider& shape = AddShape(body, Shape::Sphere, 0.5f);
    auto& bodyLog = body->AddComponent<ContactRecorder>();
    Steps(3);
    ASSERT_EQ(zoneLog.Count("enter"), 1);
    ASSERT_EQ(bodyLog.Count("enter"), 1);

    switch (c.how)
    {
    case Removal::DisableBodyCollider:
        shape.SetEnabled(false);
        break;
    case Removal::DeactivateBodyObject:
        body->SetActive(false);
        break;
    case Removal::DestroyBodyObject:
        SceneObject::Destroy(body);
        break;
    // The shape itself stays enabled here; losing the body alone must end the pair.
    case Removal::DisableRigidBody:
        rb.SetEnabled(false);
        break;
    case Removal::DisableTriggerCollider:
        zoneBox.SetEnabled(false);
        break;
    case Removal::DestroyTriggerObject:
        SceneObject::Destroy(zone);
        break;
    }
    Steps(3);
    // Binding to the surviving side keeps the later checks off the recorder of a destroyed object.
    const ContactRecorder& hearer = c.triggerSideSurvives ? zoneLog : bodyLog;
    EXPECT_EQ(hearer.Count("exit"), 1);
    EXPECT_EQ(hearer.Count("enter"), 1);
    ASSERT_NE(hearer.First("exit"), nullptr);
    EXPECT_EQ(hearer.First("exit")->otherTag, c.triggerSideSurvives ? "Passenger" : "Zone");
    if (!c.canComeBack) return;

    switch (c.how)
    {
    case Removal::DisableBodyCollider:
        shape.SetEnabled(true);
        break;
    case Removal::DeactivateBodyObject:
        body->SetActive(true);
        break;
    case Removal::DisableRigidBody:
        rb.SetEnabled(true);
        break;
    case Removal::DisableTriggerCollider:
        zoneBox.SetEnabled(true);
        break;
    // The destroying cases have already returned above.
    default:
        break;
    }
    Steps(3);
    // The counts run from the start of the test, so the 2 is the first enter plus the one after
    // the return.
    EXPECT_EQ(hearer.Count("enter"), 2);
    EXPECT_EQ(hearer.Count("exit"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalInsideTriggerTest,
    ::testing::Values(RemovalCase{Removal::DisableBodyCollider, "DisableBodyCollider", true, true},
                      RemovalCase{Removal::DeactivateBodyObject, "DeactivateBodyObject", true, true},
                      RemovalCase{Removal::DestroyBodyObject, "DestroyBodyObject", true, false},
                      RemovalCase{Removal::DisableRigidBody, "DisableRigidBody", true, true},
                      RemovalCase{Removal::DisableTriggerCollider, "DisableTriggerCollider", false, true},
                      RemovalCase{Removal::DestroyTriggerObject, "DestroyTriggerObject", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts its trigger reports in a counter that outlives it, and may destroy on the first one.
class Destroyer : public Component
{
public:
    enum class Mode
    {
        Nothing,
        Itself,
        WholeObject
    };
    Mode mode = Mode::Nothing;
    // Has no default target: it must be set before the first report, because the handler writes
    // through it unchecked.
    int* calls = nullptr;
    // Counts before it destroys anything, so the call that ends the component is itself included
    // in the total.
    void OnTriggerEnter(Collider&) override
    {
        ++*calls;
        if (mode == Mode::Itself) SceneObject::Destroy(this);
        if (mode == Mode::WholeObject) SceneObject::Destroy(&GetObject());
    }
};

class DestroyInHandlerTest : public PhysicsFixture, public ::testing::WithParamInterface<Destroyer::Mode>
{
};

// Each zone gives every handler on the body one enter, so an undisturbed Destroyer counts 2. One
// that destroys itself or its object on the first report must stay at 1, even though the second
// report belongs to the same step.
TEST_P(DestroyInHandlerTest, DestroyedComponentIsNotCalledAgain)
{
    const Destroyer::Mode mode = GetParam();
    // Two triggers in the same place: both reports come in the same step.
    for (const char* name : {"ZoneA", "ZoneB"})
    {
        SceneObject* zone = Make(name, {0, 0, 0}, "Zone");
        AddBox(zone, {2, 2, 2}, true);
        zone->AddComponent<ContactRecorder>();
    }
    SceneObject* body = Make("Body", {0, 0, -4}, "Passenger");
    auto& rb = AddBody(body, false);
    AddShape(body, Shape::Sphere, 0.5f);
    // These live in the test, so they can still be read after the components that wrote to them
    // are gone.
    int destroyerCalls = 0, neighbourCalls = 0;
    auto& destroyer = body->AddComponent<Destroyer>();
    destroyer.mode = mode;
    destroyer.calls = &destroyerCalls;
    // The neighbour keeps the default mode and only counts. It is added after the acting one, and
    // its expected 0 in WholeObject mode means the object is already going before its turn comes.
    body->AddComponent<Destroyer>().calls = &neighbourCalls;
    rb.SetVelocity({0, 0, 8});
    Steps(60); // ends 5.6 units past the zones' centre

    EXPECT_EQ(destroyerCalls, mode == Destroyer::Mode::Nothing ? 2 : 1);
    // Its neighbour on the object hears both reports unless the object itself is going.
    EXPECT_EQ(neighbourCalls, mode == Destroyer::Mode::WholeObject ? 0 : 2);
    std::vector<SceneObject*> roots;
    rt.Scenes().GetActiveScene().GetRootObjects(roots);
    // Only the zones carry a recorder, so the body is skipped if it is still there. Each zone must
    // end with a matched pair, including the one whose report came after the destruction was asked
    // for.
    for (SceneObject* o : roots)
        if (auto* log = o->GetComponent<ContactRecorder>())
        {
            EXPECT_EQ(log->Count("enter"), 1) << o->Name();
            EXPECT_EQ(log->Count("exit"), 1) << o->Name(); // left by passing through, or by being destroyed
        }
}

INSTANTIATE_TEST_SUITE_P(What, DestroyInHandlerTest,
                         ::testing::Values(Destroyer::Mode::Nothing, Destroyer::Mode::Itself,
                                           Destroyer::Mode::WholeObject),
                         [](const auto& info)
                         {
                             return info.param == Destroyer::Mode::Nothing
                                        ? "Nothing"
                                        : (info.param == Destroyer::Mode::Itself ? "Itself" : "WholeObject");
                         });

} // namespace
} // namespace physics_test
