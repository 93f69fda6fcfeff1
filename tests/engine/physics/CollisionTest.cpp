// Collision enter reports and the layer collision matrix.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test
{
namespace
{

// Drops bodies onto a floor or a triangle mesh, then checks what the contact recorders saw and
// where the bodies ended up. The floor fixture builds the scenery for the parameterised tests,
// which repeat one fall over several shapes and over pairs of layers. Two plain tests cover a
// layer pair ignored in mid-contact and a mesh collider. Each test builds its scene, steps the
// world long enough for the body to land or fall clear, and only then reads logs or positions.
class FloorFixture : public PhysicsFixture
{
protected:
    // A floor whose top is at y = 0.
    SceneObject* MakeFloor(int layer = 0)
    {
        // The centre lies half the box's height below zero. The floor gets a collider but no rigid
        // body, so the ball's report has no body to name.
        SceneObject* floor = Make("Floor", {0, -0.5f, 0}, "Ground", layer);
        AddBox(floor, {20, 1, 20});
        return floor;
    }
};

class FallingBodyTest : public FloorFixture, public ::testing::WithParamInterface<Shape>
{
};

TEST_P(FallingBodyTest, CollisionEnterOnceOnBothSidesWithContactData)
{
    SceneObject* floor = MakeFloor();
    auto& floorLog = floor->AddComponent<ContactRecorder>();
    const float drop = 3.0f;
    SceneObject* ball = Make("Ball", {0, drop + 0.5f, 0}, "Passenger");
    auto& rb = AddBody(ball);
    AddShape(ball, GetParam(), 1.0f);
    auto& ballLog = ball->AddComponent<ContactRecorder>();
    Steps(150); // falls, lands, settles

    // Counted after the ball has settled, so a lasting contact that was reported again would show.
    // These must be ASSERTs because the results of First are dereferenced below.
    ASSERT_EQ(ballLog.Count("collision"), 1);
    ASSERT_EQ(floorLog.Count("collision"), 1);
    const Collision& seenByBall = ballLog.First("collision")->collision;
    const Collision& seenByFloor = floorLog.First("collision")->collision;
    EXPECT_EQ(seenByBall.collider.Get(), floor->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByBall.object.Get(), floor);
    EXPECT_FALSE(seenByBall.rigidBody);
    EXPECT_EQ(seenByFloor.rigidBody.Get(), &rb);
    EXPECT_EQ(seenByFloor.object.Get(), ball);
    EXPECT_EQ(ballLog.First("collision")->otherTag, "Ground");
    EXPECT_EQ(floorLog.First("collision")->otherTag, "Passenger");

    ASSERT_GE(seenByBall.contactCount, 1);
    for (int i = 0; i < seenByBall.contactCount; ++i)
    {
        EXPECT_NEAR(seenByBall.GetContact(i).point.y, 0.0f, 0.1f);
        EXPECT_GT(seenByBall.GetContact(i).normal.y, 0.99f) << "points from the floor to the ball";
        EXPECT_LT(seenByFloor.GetContact(i).normal.y, -0.99f);
    }
    // Speed just before impact, from the fall height.
    const float impact = std::sqrt(2 * 9.81f * drop);
    // A fall of 3 units gives sqrt(58.86), about 7.67, with a tolerance of about 0.61. Each side
    // gets its own velocity minus the other's, hence the opposite signs.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, -impact, impact * 0.08f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, impact, impact * 0.08f);
    EXPECT_NEAR(rb.Position().y, GetParam() == Shape::Capsule ? 1.0f : 0.5f, 0.05f) << "rests on the floor";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallingBodyTest,
                         ::testing::Values(Shape::Sphere, Shape::Box, Shape::Capsule),
                         [](const auto& info) { return std::string(ShapeName(info.param)); });

struct LayerCase
{
    int bodyLayer;
    int floorLayer;
    int ignoreA, ignoreB; // -1: nothing ignored
    bool touches;
};

class LayerMatrixTest : public FloorFixture, public ::testing::WithParamInterface<LayerCase>
{
};

TEST_P(LayerMatrixTest, IgnoredLayersDoNotTouch)
{
    const LayerCase c = GetParam();
    // Set before the objects exist, so the rule already holds in their first step.
    if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    if (c.ignoreA >= 0)
    {
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.ignoreA, c.ignoreB));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
    }
    auto& floorLog = MakeFloor(c.floorLayer)->AddComponent<ContactRecorder>();
    SceneObject* ball = Make("Ball", {0, 2, 0}, "Ball", c.bodyLayer);
    auto& rb = AddBody(ball);
    AddShape(ball, Shape::Sphere, 1.0f);
    // At 1/50 s a step this is 1.2 s: a free fall from y = 2 covers about 7 units, while landing
    // takes only 1.5.
    Steps(60);
    EXPECT_EQ(floorLog.Count("collision"), c.touches ? 1 : 0);
    if (c.touches)
    {
        EXPECT_NEAR(rb.Position().y, 0.5f, 0.05f);
    }
    else
    {
        // The floor's underside is at y = -1, so below -2 the whole ball has passed through it.
        EXPECT_LT(rb.Position().y, -2.0f);
    }
}

// Order within a pair does not matter, but both layers must match: 1 on 2 still touches while 1
// and 3 are ignored, and so does 31 on 30 while 0 and 31 are.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         ::testing::Values(LayerCase{0, 0, -1, -1, true}, LayerCase{1, 2, 1, 2, false},
                                           LayerCase{1, 2, 2, 1, false}, LayerCase{1, 2, 1, 3, true},
                                           LayerCase{5, 5, 5, 5, false}, LayerCase{31, 0, 0, 31, false},
                                           LayerCase{31, 30, 0, 31, true}));

TEST_F(PhysicsFixture, IgnoringLayersWhileTouchingDropsTheContact)
{
    SceneObject* floor = Make("Floor", {0, -0.5f, 0}, "Ground", 4);
    AddBox(floor, {20, 1, 20});
    SceneObject* ball = Make("Ball", {0, 0.5f, 0}, "Ball", 6);
    auto& rb = AddBody(ball);
    AddShape(ball, Shape::Sphere, 1.0f);
    Steps(30);
    ASSERT_NEAR(rb.Position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(4, 6);
    // 0.6 s of free fall is about 1.8 units, from 0.5 to about -1.3. A contact surviving the call,
    // or a ball left asleep, would stay at 0.5.
    Steps(30);
    EXPECT_LT(rb.Position().y, -1.0f);
    Physics::IgnoreLayerCollision(4, 6, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 4));
}

TEST_F(PhysicsFixture, BodyRestsOnTriangleMeshScenery)
{
    SceneObject* ground = Make("Ground", {0, 1, 0});
    auto& mesh = ground->AddComponent<MeshCollider>();
    // A 10 x 10 square of two triangles facing up, plus one triangle with an index out of range.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 1, 9});
    // Index 9 is past the four vertices, so that triangle is left out and the other two still
    // count.
    EXPECT_EQ(mesh.ValidTriangleCount(), 2);
    SceneObject* ball = Make("Ball", {1, 4, 1});
    auto& rb = AddBody(ball);
    AddShape(ball, Shape::Sphere, 1.0f);
    auto& log = ball->AddComponent<ContactRecorder>();
    Steps(120);
    // The mesh lies at its object's y = 1 and the ball rests a radius above. It lands at x = z =
    // 1, on the diagonal both triangles share, which must still make one collision.
    EXPECT_NEAR(rb.Position().y, 1.5f, 0.05f);
    EXPECT_EQ(log.Count("collision"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-3, 5, -3}, Vector3::Down()), hit));
    EXPECT_EQ(hit.collider.Get(), &mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

} // namespace
} // namespace physics_test
