// The world notices what game code changes between steps: transforms anywhere up the hierarchy,
// scales, layers and colliders switched off and on, without looking at what did not change.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test
{
namespace
{

Vector3 BoundsCentre(const Collider& c)
{
    Vector3 lo, hi;
    EXPECT_TRUE(c.GetWorldBounds(lo, hi));
    return (lo + hi) * 0.5f;
}

Vector3 BoundsSize(const Collider& c)
{
    Vector3 lo, hi;
    EXPECT_TRUE(c.GetWorldBounds(lo, hi));
    return hi - lo;
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// What sits on the grandchild of a three-level hierarchy.
enum class Held
{
    Scenery,       // a lone static collider
    Trigger,       // a lone trigger
    KinematicBody, // a kinematic body with its collider
};

class HierarchySyncTest : public PhysicsFixture, public ::testing::WithParamInterface<Held>
{
protected:
    void SetUp() override
    {
        top = Make("Top", {0, 0, 0});
        middle = Make("Middle", {0, 0, 0}, "Untagged", 0, &top->GetTransform());
        leaf = Make("Leaf", {0, 0, 0}, "Untagged", 0, &middle->GetTransform());
        if (GetParam() == Held::KinematicBody) body = &AddBody(leaf, false, true);
        box = &AddBox(leaf, {1, 1, 1}, GetParam() == Held::Trigger);
        Steps(1);
    }

    SceneObject* top = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* leaf = nullptr;
    RigidBody* body = nullptr;
    BoxCollider* box = nullptr;
};

TEST_P(HierarchySyncTest, FollowsAParentMoveAfterAMiddleChange)
{
    // The middle change leaves the middle dirty (nobody reads it) when the top moves.
    middle->GetTransform().SetLocalPosition({0, 2, 0});
    top->GetTransform().SetPosition({5, 0, 0});
    Steps(1);
    ExpectNear(BoundsCentre(*box), {5, 2, 0});
    if (body) ExpectNear(body->Position(), {5, 2, 0});
    top->GetTransform().SetPosition({-3, 0, 0});
    Steps(1);
    ExpectNear(BoundsCentre(*box), {-3, 2, 0});
}

TEST_P(HierarchySyncTest, TakesAScaleSetOnTheTop)
{
    top->GetTransform().SetLocalScale({2, 3, 2});
    Steps(1);
    ExpectNear(BoundsSize(*box), {2, 3, 2}, 0.1f);
    top->GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    ExpectNear(BoundsSize(*box), {1, 1, 1}, 0.1f);
}

TEST_P(HierarchySyncTest, ReenabledColliderIsWhereItsTransformWentMeanwhile)
{
    box->SetEnabled(false);
    Steps(1);
    top->GetTransform().SetPosition({0, 0, 7});
    Steps(1);
    box->SetEnabled(true);
    Steps(1);
    ExpectNear(BoundsCentre(*box), {0, 0, 7});
}

INSTANTIATE_TEST_SUITE_P(Kinds, HierarchySyncTest,
                         ::testing::Values(Held::Scenery, Held::Trigger, Held::KinematicBody),
                         [](const auto& info)
                         {
                             switch (info.param)
                             {
                             case Held::Scenery:
                                 return std::string("Scenery");
                             case Held::Trigger:
                                 return std::string("Trigger");
                             default:
                                 return std::string("KinematicBody");
                             }
                         });

TEST_F(PhysicsFixture, PartBelowABodyKeepsItsOffsetAsTheChainBetweenMoves)
{
    SceneObject* root = Make("Root", {0, 5, 0});
    AddBody(root, false, true);
    SceneObject* arm = Make("Arm", {0, 5, 0}, "Untagged", 0, &root->GetTransform());
    SceneObject* hand = Make("Hand", {1, 5, 0}, "Untagged", 0, &arm->GetTransform());
    auto& box = AddBox(hand, {0.5f, 0.5f, 0.5f});
    Steps(1);
    ExpectNear(BoundsCentre(box), {1, 5, 0});
    arm->GetTransform().SetLocalPosition({0, 0, 2}); // the part between body and collider
    Steps(1);
    ExpectNear(BoundsCentre(box), {1, 5, 2});
    root->GetTransform().SetLocalScale({2, 2, 2}); // above: the offset doubles
    Steps(1);
    ExpectNear(BoundsCentre(box), {2, 5, 4});
    ExpectNear(BoundsSize(box), {1, 1, 1}, 0.1f);
}

// A layer set at run time takes effect at the next step, on the moving body or on the scenery.
TEST_F(PhysicsFixture, LayerSetAtRunTimeLetsARestingBodyThrough)
{
    for (const bool onBody : {true, false})
    {
        SCOPED_TRACE(onBody ? "the ball's layer" : "the floor's layer");
        Physics::IgnoreLayerCollision(3, 7);
        SceneObject* floor = Make("Floor", {0, -0.5f, 0}, "Ground", 3);
        AddBox(floor, {20, 1, 20});
        SceneObject* ball = Make("Ball", {0, 0.5f, 0}, "Ball", 3);
        auto& rb = AddBody(ball);
        AddShape(ball, Shape::Sphere, 1.0f);
        Steps(30);
        ASSERT_NEAR(rb.Position().y, 0.5f, 0.05f);
        (onBody ? ball : floor)->SetLayer(7);
        if (!onBody) rb.WakeUp(); // nothing else touches the resting ball when only the floor changes
        Steps(30);
        EXPECT_LT(rb.Position().y, -1.0f) << "layer 7 ignores layer 3";
        Physics::IgnoreLayerCollision(3, 7, false);
        SceneObject::Destroy(floor);
        SceneObject::Destroy(ball);
        Steps(1);
    }
}

// Contacts nobody heard are passed by on later steps; a body whose shape becomes another collider
// (one that is heard) must not be passed by for what was known of the old one.
TEST_F(PhysicsFixture, BodyThatSwapsItsColliderIsHeardThroughTheNewOne)
{
    SceneObject* floor = Make("Floor", {0, -0.5f, 0}, "Ground");
    AddBox(floor, {20, 1, 20});
    SceneObject* crate = Make("Crate", {0, 0.5f, 0});
    AddBody(crate);
    auto& plain = AddBox(crate, {1, 1, 1});
    SceneObject* skin = Make("Skin", {0, 0.5f, 0}, "Untagged", 0, &crate->GetTransform());
    auto& heard = AddBox(skin, {1, 1, 1});
    auto& log = skin->AddComponent<ContactRecorder>();
    heard.SetEnabled(false);
    Steps(20);
    ASSERT_EQ(log.Count("collision"), 0);
    plain.SetEnabled(false);
    heard.SetEnabled(true);
    Steps(5);
    EXPECT_EQ(log.Count("collision"), 1) << "the skin rests on the floor from its first step in";
}

// Fields set by game code on a body already in the world take effect at the next step.
struct FieldCase
{
    const char* name;
    void (*set)(RigidBody&);
    float expectedVelocityX; // after the set and one step, starting at 10 along X without gravity
};

// A force of 40 for one 0.02 s step: 0.8 of velocity for a mass of 1, 0.2 for a mass of 4.
void PushX(RigidBody& rb)
{
    rb.AddForce({40, 0, 0}, ForceMode::Force);
}

class FieldInPlayTest : public PhysicsFixture, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(FieldInPlayTest, TakesEffectAtTheNextStep)
{
    SceneObject* o = Make("Body", {0, 10, 0});
    auto& rb = AddBody(o, false);
    AddShape(o, Shape::Sphere, 1.0f);
    Steps(2);
    rb.SetVelocity({10, 0, 0});
    Steps(2);
    ASSERT_NEAR(rb.Velocity().x, 10.0f, 1e-3f);
    GetParam().set(rb);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expectedVelocityX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldInPlayTest,
    ::testing::Values(FieldCase{"Unchanged", [](RigidBody&) {}, 10.0f},
                      FieldCase{"Mass",
                                [](RigidBody& rb)
                                {
                                    rb.SetMass(4);
                                    PushX(rb);
                                },
                                10.2f},
                      FieldCase{"SameMassAgain",
                                [](RigidBody& rb)
                                {
                                    rb.SetMass(1);
                                    PushX(rb);
                                },
                                10.8f},
                      FieldCase{"Drag", [](RigidBody& rb) { rb.SetDrag(5); }, 10.0f / 1.1f},
                      FieldCase{"Kinematic", [](RigidBody& rb) { rb.SetIsKinematic(true); }, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, GravitySwitchedOffInFlightStopsTheFall)
{
    SceneObject* o = Make("Body", {0, 50, 0});
    auto& rb = AddBody(o);
    AddShape(o, Shape::Sphere, 1.0f);
    Steps(10);
    const float falling = rb.Velocity().y;
    ASSERT_LT(falling, -1.0f);
    rb.SetUseGravity(false);
    Steps(5);
    EXPECT_NEAR(rb.Velocity().y, falling, 1e-3f);
    rb.SetUseGravity(true);
    Steps(5);
    EXPECT_LT(rb.Velocity().y, falling - 0.5f);
}

// A step after which nothing was set and no transform changed anywhere passes the bodies by; what
// follows must still reach Bullet in such a quiet world.
TEST_F(PhysicsFixture, KinematicBodyBelowAFallingBodyFollowsItInAQuietWorld)
{
    SceneObject* carrier = Make("Carrier", {0, 20, 0});
    AddBody(carrier);
    AddShape(carrier, Shape::Sphere, 1.0f);
    SceneObject* held = Make("Held", {3, 20, 0}, "Untagged", 0, &carrier->GetTransform());
    auto& rider = AddBody(held, false, true);
    AddBox(held, {0.2f, 0.2f, 0.2f});
    Steps(30);
    const float y = held->GetTransform().Position().y;
    ASSERT_LT(y, 19.0f);
    // It takes its transform's pose at the step after the carrier's was written.
    EXPECT_NEAR(rider.Position().y, y, 0.2f);
}

TEST_F(PhysicsFixture, MoveAskedOfABodyInAQuietWorldIsMade)
{
    SceneObject* o = Make("Body", {0, 5, 0});
    auto& rb = AddBody(o, false);
    AddShape(o, Shape::Sphere, 1.0f);
    Steps(3);
    rb.MovePosition({2, 5, 0});
    Steps(1);
    EXPECT_NEAR(rb.Position().x, 2.0f, 1e-3f);
}

} // namespace
} // namespace physics_test
