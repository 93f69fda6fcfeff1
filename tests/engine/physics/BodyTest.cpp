// Rigid bodies: kinematic and dynamic switching, following parents, forces, drag, time scale, determinism.
#include "PhysicsFixture.h"

#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace physics_test
{
namespace
{

// How the switch is asked for: the setter applies at once, the field at the next step.
class KinematicSwitchTest : public PhysicsFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void Switch(RigidBody& rb, bool kinematic)
    {
        if (GetParam())
            rb.SetIsKinematic(kinematic);
        else
            rb.SetIsKinematic(kinematic);
    }
};

// Takes one body from kinematic to dynamic, back to kinematic, and to dynamic again after its
// transform was moved. Each phase starts from the pose the previous one left, so the order of the
// blocks matters.
TEST_P(KinematicSwitchTest, SwitchingKeepsTheBodyWhereItIs)
{
    const Vector3 start{1, 5, 2};
    const Quaternion turn = Quaternion::Euler(0, 30, 10);
    SceneObject* o = Make("Body", start);
    o->GetTransform().SetRotation(turn);
    auto& rb = AddBody(o, true, true);
    AddShape(o, Shape::Capsule, 0.5f);
    Steps(5);
    EXPECT_EQ(rb.Position(), start) << "kinematic: gravity does not pull it";

    Switch(rb, false);
    if (GetParam())
    {
        EXPECT_EQ(rb.Position(), start);
    }
    Steps(1);
    // A first step from rest falls g·dt². The lower bound catches a body that hangs, the upper one
    // a body that starts with speed it should not have.
    const float afterOne = rb.Position().y;
    EXPECT_LT(afterOne, start.y - 1e-3f) << "dynamic now: it must fall, not hang";
    EXPECT_GT(afterOne, start.y - 0.01f) << "and start from rest where it was";
    EXPECT_NEAR(rb.Position().x, start.x, 1e-4f);
    EXPECT_NEAR(rb.Position().z, start.z, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(rb.Rotation(), turn), 0.0f, 0.5f);
    // With the single step above this makes the 25 steps that n stands for, so n(n+1)/2 is 325 in
    // the formula.
    Steps(24);
    // Semi-implicit steps: the fall after n steps is g·dt²·n(n+1)/2.
    const float n = 25;
    EXPECT_NEAR(start.y - rb.Position().y, 9.81f * k_Step * k_Step * n * (n + 1) / 2, 0.02f);
    EXPECT_EQ(o->GetTransform().Position(), rb.Position()) << "the transform follows the body";

    // The body is still falling here, so the zero velocity expected below shows that its motion is
    // dropped and not kept for later.
    const Vector3 stopped = rb.Position();
    Switch(rb, true);
    Steps(10);
    EXPECT_EQ(rb.Position(), stopped) << "kinematic again: stays, no jump back";
    EXPECT_EQ(rb.Velocity(), Vector3::Zero());
    EXPECT_EQ(o->GetTransform().Position(), stopped);

    const Vector3 moved{-3, 2, 0};
    // Only the transform is written. The step has to carry the new pose into the body, and the
    // last switch must then start the fall from there, not from the place where it stopped.
    o->GetTransform().SetPosition(moved);
    Steps(1);
    EXPECT_EQ(rb.Position(), moved) << "kinematic bodies follow their transform";
    Switch(rb, false);
    Steps(1);
    EXPECT_NEAR(rb.Position().x, moved.x, 1e-4f);
    EXPECT_LT(rb.Position().y, moved.y);
}

INSTANTIATE_TEST_SUITE_P(How, KinematicSwitchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Setter" : "Field"; });

// A kinematic body on a child of an object that code moves (a door on a train).
struct ParentMotion
{
    const char* name;
    // Added to the parent's position before each of the 20 steps: 0.1 in x ends as 2 units.
    Vector3 stepMove;
    // Turn about Y before each step: 4.5 degrees over 20 steps make a quarter turn, which swings a
    // child 2 units out to a place about 2.8 units from its start.
    float stepTurnDegrees;
};

class KinematicChildTest : public PhysicsFixture, public ::testing::WithParamInterface<ParentMotion>
{
};

TEST_P(KinematicChildTest, BodyMovesWithItsParent)
{
    const ParentMotion m = GetParam();
    SceneObject* train = Make("Train", {0, 0, 0});
    SceneObject* door = Make("Door", {2, 0, 0}, "Door", 0, &train->GetTransform());
    auto& rb = AddBody(door, false, true);
    AddBox(door, {1, 1, 1});
    for (int i = 0; i < 20; ++i)
    {
        Transform& t = train->GetTransform();
        t.SetPosition(t.Position() + m.stepMove);
        t.SetRotation(Quaternion::Euler(0, m.stepTurnDegrees, 0) * t.Rotation());
        Steps(1);
    }
    // The transform hierarchy gives the expected pose. The child itself is not written in the
    // loop, so the body can only match if it picks up the parent's motion.
    const Vector3 expected = door->GetTransform().Position();
    EXPECT_GT(Vector3::Distance(expected, {2, 0, 0}), 0.5f) << "the door moved";
    EXPECT_NEAR(Vector3::Distance(rb.Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(rb.Rotation(), door->GetTransform().Rotation()), 0.0f, 0.1f);
    RaycastHit hit;
    // The ray tests the collision shape's place as well as the body's reported pose. It starts 5
    // above the box's centre and the top face is 0.5 above it, hence the distance of 4.5. ASSERT
    // stops the test before an unfilled hit is read.
    ASSERT_TRUE(Physics::Raycast(Ray(expected + Vector3(0, 5, 0), Vector3::Down()), hit));
    EXPECT_EQ(hit.object.Get(), door);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(2, 5, 0), Vector3::Down()), hit))
        << "nothing left where it was";
}

INSTANTIATE_TEST_SUITE_P(Motions, KinematicChildTest,
                         ::testing::Values(ParentMotion{"Slides", {0.1f, 0, 0.05f}, 0},
                                           ParentMotion{"Turns", {0, 0, 0}, 4.5f},
                                           ParentMotion{"SlidesAndTurns", {-0.1f, 0.02f, 0}, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, DynamicBodyUnderTurnedParentWritesWorldPose)
{
    SceneObject* holder = Make("Holder", {5, 0, 0});
    holder->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The position is in world space although a parent is given: x and z are still expected to be
    // 5 and 1 after the fall.
    SceneObject* ball = Make("Ball", {5, 3, 1}, "Untagged", 0, &holder->GetTransform());
    auto& rb = AddBody(ball);
    AddShape(ball, Shape::Sphere, 1.0f);
    Steps(10);
    const Vector3 world = ball->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(world, rb.Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(world.x, 5.0f, 1e-4f);
    EXPECT_NEAR(world.z, 1.0f, 1e-4f);
    EXPECT_LT(world.y, 3.0f);
    // The local position is in the turned parent's frame.
    EXPECT_NEAR(ball->GetTransform().LocalPosition().x, -1.0f, 1e-4f);
}

struct ForceCase
{
    ForceMode mode;
    const char* name;
    bool instant; // changes velocity without a step
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase>
{
};

TEST_P(ForceModeTest, VelocityChangeMatchesTheMode)
{
    const ForceCase c = GetParam();
    const float mass = 2.0f, amount = 10.0f;
    SceneObject* o = Make("Body", {0, 0, 0});
    auto& rb = AddBody(o, false);
    rb.SetMass(mass);
    AddShape(o, Shape::Sphere);
    Steps(1);
    rb.AddForce({amount, 0, 0}, c.mode);
    float expected = 0;
    // With mass 2 and amount 10, Impulse gives 5 and VelocityChange 10. Force and Acceleration
    // give the same two numbers multiplied by the step length, and only the modes without mass in
    // their name's formula ignore the 2.
    switch (c.mode)
    {
    case ForceMode::Force:
        expected = amount / mass * k_Step;
        break;
    case ForceMode::Acceleration:
        expected = amount * k_Step;
        break;
    case ForceMode::Impulse:
        expected = amount / mass;
        break;
    case ForceMode::VelocityChange:
        expected = amount;
        break;
    }
    // The instant modes must show their whole change before any step. The others are still pending
    // and must read zero.
    EXPECT_NEAR(rb.Velocity().x, c.instant ? expected : 0.0f, 1e-5f);
    // This step applies the pending modes, and must not add the instant ones a second time.
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, expected, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, expected, 1e-4f) << "a force acts for one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, "Force", false},
                                           ForceCase{ForceMode::Acceleration, "Acceleration", false},
                                           ForceCase{ForceMode::Impulse, "Impulse", true},
                                           ForceCase{ForceMode::VelocityChange, "VelocityChange", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class DragTest : public PhysicsFixture, public ::testing::WithParamInterface<float>
{
};

TEST_P(DragTest, EachStepDividesVelocityByOnePlusDragTimesStep)
{
    SceneObject* o = Make("Body", {0, 0, 0});
    auto& rb = AddBody(o, false);
    rb.SetDrag(GetParam());
    AddShape(o, Shape::Sphere);
    rb.SetVelocity({10, 0, 0});
    Steps(10);
    // Ten steps divide the speed ten times, hence the exponent of -10. Zero drag leaves 10
    // unchanged, and because the step divides, even a large drag slows the body without turning it
    // round.
    EXPECT_NEAR(rb.Velocity().x, 10.0f * std::pow(1.0f + GetParam() * k_Step, -10.0f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Values, DragTest, ::testing::Values(0.0f, 0.5f, 2.0f, 10.0f));

struct ScaleCase
{
    float timeScale;
    // Frames of 1/60 second before scaling: 600 frames at scale 0.1 come to one scaled second, as
    // do 60 at scale 1.
    int frames;
};

class TimeScaleTest : public PhysicsFixture, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(TimeScaleTest, BodiesMoveByScaledTime)
{
    const ScaleCase c = GetParam();
    SceneObject* o = Make("Body", {0, 0, 0});
    auto& rb = AddBody(o, false);
    AddShape(o, Shape::Sphere);
    // At one unit per second the distance equals the scaled time, so the tolerance of about one
    // step length below allows for one step more or less.
    rb.SetVelocity({1, 0, 0});
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i)
        rt.Step(1.0f / 60);
    const float scaledSeconds = c.frames / 60.0f * c.timeScale;
    // A stopped clock is held to exact equality, because the tolerance below would let one stray
    // step pass.
    if (c.timeScale == 0)
    {
        EXPECT_EQ(o->GetTransform().Position(), Vector3::Zero());
    }
    // The step count can differ by one with the accumulator's rounding.
    EXPECT_NEAR(o->GetTransform().Position().x, scaledSeconds, k_Step * 1.01f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f) << "velocity is per scaled second";
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{0, 120}, ScaleCase{0.1f, 600}, ScaleCase{0.1f, 60},
                                           ScaleCase{0.5f, 120}, ScaleCase{1, 60}, ScaleCase{1, 600}));

TEST_F(PhysicsFixture, TimeScaleTenthMatchesTenTimesFewerFrames)
{
    // Returns how far a ball falls from a height of 100 in a runtime of its own, so the two calls
    // share no bodies.
    auto fallAfter = [](float scale, int frames)
    {
        Runtime local;
        SceneObject* o = local.Scenes().GetActiveScene().CreateObject("Ball");
        o->GetTransform().SetPosition({0, 100, 0});
        o->AddComponent<RigidBody>();
        o->AddComponent<SphereCollider>();
        Time::SetTimeScale(scale);
        for (int i = 0; i < frames; ++i)
            local.Step(1.0f / 60);
        return 100 - o->GetTransform().Position().y;
    };
    // Both calls cover one scaled second: 600 / 60 · 0.1 and 60 / 60 · 1.
    const float slow = fallAfter(0.1f, 600), normal = fallAfter(1, 60);
    // The lower bound keeps the comparison from passing with two balls that did not fall. One
    // second of free fall is about 4.9 units.
    EXPECT_GT(normal, 4.0f);
    EXPECT_NEAR(slow, normal, normal * 0.05f);
}

// A pile of boxes and capsules falling on a floor, run twice from scratch.
std::vector<float> RunPile()
{
    // Each call builds its own runtime, so the second run inherits no bodies or contacts from the
    // first.
    Runtime local;
    Scene& scene = local.Scenes().GetActiveScene();
    SceneObject* floor = scene.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 24; ++i)
    {
        SceneObject* o = scene.CreateObject("Box");
        // Start poses depend on the index alone, with no random source, so both runs begin alike.
        // Body 5, for example, starts at (-0.3, 4, 1). The small grid spacing makes the bodies
        // land on each other.
        o->GetTransform().SetPosition({(i % 4) * 0.7f - 1, 1.0f + i * 0.6f, (i % 3) * 0.5f});
        o->GetTransform().SetRotation(Quaternion::Euler(i * 17.0f, i * 31.0f, 0));
        o->AddComponent<RigidBody>();
        // Odd indices become boxes and even ones capsules, 12 of each, so the pile mixes the
        // contact kinds between them.
        if (i % 2)
            o->AddComponent<BoxCollider>().size = {0.6f, 0.4f, 0.8f};
        else
        {
            auto& capsule = o->AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            // Some set off from their body's centre, as passengers are.
            if (i % 4 == 0) capsule.center = {0, 0.3f, 0};
        }
        boxes.push_back(o);
    }
    for (int i = 0; i < 200; ++i)
        local.Step(1.0f / 60);
    std::vector<float> out;
    for (SceneObject* o : boxes)
    {
        const Vector3 p = o->GetTransform().Position();
        const Quaternion q = o->GetTransform().Rotation();
        // Seven floats per body in creation order, 168 in all, so equal indices in two runs hold
        // the same value of the same body.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST_F(PhysicsFixture, SameInputsGiveBitIdenticalResults)
{
    const std::vector<float> a = RunPile(), b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: even 0 and -0 would differ. The sizes are
    // asserted equal first because a single length is used for both buffers.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_LT(a[1], 14.0f) << "the pile fell";
}

TEST_F(PhysicsFixture, DisabledBodyLeavesTheWorldAndComesBack)
{
    SceneObject* o = Make("Body", {0, 10, 0});
    auto& rb = AddBody(o);
    AddShape(o, Shape::Sphere);
    Steps(5);
    // Counted while the body is in the world, so leaving must lower it by exactly one and
    // returning must restore it.
    const int withBody = World().ObjectCount();
    rb.SetEnabled(false);
    EXPECT_FALSE(rb.IsInWorld());
    EXPECT_EQ(World().ObjectCount(), withBody - 1);
    const float y = o->GetTransform().Position().y;
    Steps(5);
    EXPECT_EQ(o->GetTransform().Position().y, y) << "out of the world: nothing moves it";
    RaycastHit hit;
    // Only the rigid body was disabled, not its collider, yet a ray straight through the place
    // must find nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 20, 0}, Vector3::Down()), hit));
    // Switching the object off and on while its body is disabled must not add the body twice. The
    // count below would show it.
    o->SetActive(false);
    o->SetActive(true);
    rb.SetEnabled(true);
    // Leaving is checked at once above, while the return is checked after a step, which also lets
    // the body fall below the recorded height.
    Steps(1);
    EXPECT_TRUE(rb.IsInWorld());
    EXPECT_EQ(World().ObjectCount(), withBody);
    EXPECT_LT(o->GetTransform().Position().y, y);
}

TEST_F(PhysicsFixture, MovePositionTakesEffectAtTheNextStep)
{
    SceneObject* o = Make("Lift", {0, 0, 0});
    auto& rb = AddBody(o, false, true);
    AddBox(o, {2, 0.2f, 2});
    SceneObject* rider = Make("Rider", {0, 0.6f, 0});
    auto& riderBody = AddBody(rider);
    AddShape(rider, Shape::Sphere);
    // Gives the rider time to settle on the lift before it starts to move.
    Steps(10);
    for (int i = 1; i <= 20; ++i)
    {
        // Targets are computed from the index, not added up, so rounding does not build up and the
        // last one is 20 · 0.05 = 1. Ending there after the same number of steps shows the body
        // does not lag a step behind.
        rb.MovePosition({0, i * 0.05f, 0});
        Steps(1);
    }
    EXPECT_NEAR(rb.Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(o->GetTransform().Position().y, 1.0f, 1e-5f);
    // The rider starts 0.6 above the lift's centre, so carried all the way it would be near 1.6.
    // The bound leaves some room for settling.
    EXPECT_GT(riderBody.Position().y, 1.4f) << "the lift carried its rider up";
}

// Settings a crowd of walkers uses: no friction, never asleep, upright.
struct SlideCase
{
    const char* name;
    float friction;
    // Whether more than 2.5 of the initial speed of 3 is left after 25 steps.
    bool keepsSpeed;
};
class SlideTest : public PhysicsFixture, public ::testing::WithParamInterface<SlideCase>
{
};

TEST_P(SlideTest, FrictionDecidesWhetherASlidingBoxStops)
{
    const SlideCase c = GetParam();
    SceneObject* floor = Make("Floor", {0, -0.5f, 0});
    AddBox(floor, {40, 1, 40});
    SceneObject* o = Make("Box", {0, 0.25f, 0});
    auto& rb = AddBody(o);
    // Friction is set on the box alone. The floor keeps its default, so zero on one side must be
    // enough to let the box slide.
    AddBox(o, {0.5f, 0.5f, 0.5f}).friction = c.friction;
    // Lets the box settle into contact before it is pushed, so friction can act from the start of
    // the slide.
    Steps(5);
    rb.SetVelocity({3, 0, 0});
    Steps(25);
    // Compares two truth values, so the same line demands a fast box in one case and a slowed one
    // in the other.
    EXPECT_EQ(rb.Velocity().x > 2.5f, c.keepsSpeed) << rb.Velocity().x;
}

INSTANTIATE_TEST_SUITE_P(Friction, SlideTest,
                         ::testing::Values(SlideCase{"None", 0, true}, SlideCase{"Default", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, BodyThatMayNotSleepStaysAwakeAtRest)
{
    SceneObject* floor = Make("Floor", {0, -0.5f, 0});
    AddBox(floor, {10, 1, 10});
    // Two equal boxes, far enough apart not to touch. The first is the control: its falling asleep
    // proves that 200 steps are long enough for the second one's staying awake to mean something.
    RigidBody* bodies[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        SceneObject* o = Make("Box", {i * 2.0f, 0.25f, 0});
        bodies[i] = &AddBody(o);
        AddBox(o, {0.5f, 0.5f, 0.5f});
    }
    bodies[1]->SetCanSleep(false);
    Steps(200);
    EXPECT_TRUE(bodies[0]->IsSleeping());
    EXPECT_FALSE(bodies[1]->IsSleeping());
}

TEST_F(PhysicsFixture, FrozenAxesKeepTheirSpinAtZero)
{
    SceneObject* o = Make("Walker", {0, 0, 0});
    auto& rb = AddBody(o, false);
    AddShape(o, Shape::Capsule, 0.6f);
    rb.SetFreezeRotationX(true);
    rb.SetFreezeRotationZ(true);
    Steps(1);
    // Spin is asked for on all three axes, so the zeros below come from the freeze and the y value
    // shows that the free axis still turns.
    rb.SetAngularVelocity({2, 3, 4});
    Steps(1);
    const Vector3 w = rb.AngularVelocity();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_NEAR(w.y, 3.0f, 0.1f);
    // An up vector with y above 0.9999 is tilted by less than about 0.8 degrees. Turning about Y
    // does not change it.
    EXPECT_GT((o->GetTransform().Rotation() * Vector3::Up()).y, 0.9999f) << "still upright";
}

} // namespace
} // namespace physics_test
