// Capsules on boxes (walkers on a floor): they come to rest on the surface, whatever the way they
// lie or the box is turned, and never sink through.
#include "PhysicsFixture.h"

#include "engine/math/Quaternion.h"

namespace physics_test
{
namespace
{

struct RestCase
{
    const char* name;
    int direction;    // capsule axis
    float boxTurn;    // degrees about Y
    float offsetX;    // where it lands on the box
    float restHeight; // centre above the box's top when at rest
};

class CapsuleOnBoxTest : public PhysicsFixture, public ::testing::WithParamInterface<RestCase>
{
};

TEST_P(CapsuleOnBoxTest, ComesToRestOnTheSurface)
{
    const RestCase c = GetParam();
    SceneObject* floor = Make("Floor", {0, -0.5f, 0});
    floor->GetTransform().SetRotation(Quaternion::Euler(0, c.boxTurn, 0));
    AddBox(floor, {4, 1, 4});
    SceneObject* o = Make("Capsule", {c.offsetX, 2, 0});
    AddBody(o);
    auto& capsule = o->AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.2f;
    capsule.direction = c.direction;
    float lowest = 10;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        lowest = std::min(lowest, o->GetTransform().Position().y);
    }
    const Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.y, c.restHeight, 0.03f);
    EXPECT_GT(lowest, c.restHeight - 0.15f) << "it never sinks far into the box";
    EXPECT_NEAR(p.x, c.offsetX, 0.05f) << "it lands where it fell, without sliding off";
}

INSTANTIATE_TEST_SUITE_P(Poses, CapsuleOnBoxTest,
                         ::testing::Values(RestCase{"Upright", 1, 0, 0, 0.6f},
                                           RestCase{"LyingAlongX", 0, 0, 0, 0.3f},
                                           RestCase{"LyingAlongZ", 2, 0, 0.5f, 0.3f},
                                           RestCase{"UprightOnATurnedBox", 1, 45, 1.0f, 0.6f},
                                           RestCase{"LyingOnATurnedBox", 0, 30, -0.8f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, CapsuleOverTheBoxEdgeIsHeldByTheEdge)
{
    // Lying across the edge with its middle over it: it rests on the edge, not on its ends.
    SceneObject* floor = Make("Step", {0, -0.5f, 0});
    AddBox(floor, {2, 1, 2});
    SceneObject* o = Make("Capsule", {1.0f, 0.5f, 0});
    auto& rb = AddBody(o, false);
    auto& capsule = o->AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 3.0f;
    capsule.direction = 0;
    rb.SetVelocity({0, -1, 0});
    Steps(40);
    EXPECT_GT(o->GetTransform().Position().y, 0.25f) << "the edge under its middle stops it";
}

} // namespace
} // namespace physics_test
