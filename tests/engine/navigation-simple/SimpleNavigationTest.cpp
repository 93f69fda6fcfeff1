// The browser build's fallback navigation (straight walks over the walkable triangles), run on the
// same station platform as the crowd's tests.
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/navigation/NavMesh.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace navtest
{
namespace
{

using engine::NavMesh;
using engine::NavMeshHit;

struct WalkCase
{
    const char* name;
    Vector3 start;
    Vector3 target;
    // The agent may come to rest this far from its destination; 0 asks it to walk all the way.
    float stoppingDistance;
    float speed;
    float snapAllowance; // how far the destination may move onto the platform
};

// Found by the test framework through the argument's namespace; failures then show the case's name
// instead of the struct's raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

// The platform fixture is a test class already, so only the parameter interface is added;
// TestWithParam would bring in the test base a second time.
class SimpleWalkTest : public PlatformTest, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(SimpleWalkTest, WalksStraightOnTheSurfaceAtItsSpeedAndStopsInReach)
{
    const WalkCase& c = GetParam();
    NavAgent& a = AddAgent(c.start, c.stoppingDistance);
    a.SetSpeed(c.speed);
    ASSERT_TRUE(a.IsOnNavMesh());
    ASSERT_TRUE(a.SetDestination(c.target));
    // A target off the platform is accepted and moved to a point on it, so later checks measure to
    // Destination() and not to the target asked for.
    EXPECT_LE(FlatDistance(a.Destination(), c.target), c.snapAllowance);
    EXPECT_TRUE(a.HasPath());
    // The path is there as soon as SetDestination returns, with no frame run in between, and its
    // length is the straight distance.
    EXPECT_FALSE(a.PathPending());
    EXPECT_NEAR(a.RemainingDistance(), Vector3::Distance(a.GetTransform().Position(), a.Destination()),
                1e-3f);

    float topSpeed = 0;
    bool stopped = false;
    const float straight = FlatDistance(c.start, a.Destination());
    // Walking time plus three seconds to speed up and settle. The short case needs 3 / 3.5 + 3 =
    // 3.86 s, about 231 frames at 60 a second; an agent that gets stuck ends the loop instead of
    // hanging the test.
    const int maxFrames = static_cast<int>((straight / c.speed + 3.0f) / k_Frame);
    for (int i = 0; i < maxFrames && !stopped; ++i)
    {
        Run(1);
        const Vector3 p = a.GetTransform().Position();
        ASSERT_NEAR(p.y, 0.0f, 0.01f) << "frame " << i << ": the agent left the platform's surface";
        topSpeed = std::max(topSpeed, a.Velocity().Magnitude());
        // Both conditions are needed: an agent may still be moving when it comes into reach, and
        // one at rest elsewhere has not arrived.
        stopped = a.RemainingDistance() <= c.stoppingDistance + 0.1f && a.Velocity().Magnitude() < 1e-3f;
    }
    ASSERT_TRUE(stopped) << "remaining " << a.RemainingDistance();
    // Bounded on both sides: the agent must reach its set speed and may not exceed it by more than
    // 5 %.
    EXPECT_NEAR(topSpeed, c.speed, 0.05f * c.speed);
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), a.Destination()), c.stoppingDistance + 0.1f);
}

// The last case aims at z = 52 and may be pulled back by about 2, to the platform's edge.
INSTANTIATE_TEST_SUITE_P(
    Platform, SimpleWalkTest,
    ::testing::Values(WalkCase{"short", {0, 0, 30}, {3, 0, 30}, 0, 3.5f, 0.01f},
                      WalkCase{"acrossTheWholePlatform", {-15, 0, 25}, {15, 0, 49}, 0, 5, 0.01f},
                      WalkCase{"stopsShortByItsStoppingDistance", {0, 0, 30}, {0, 0, 40}, 2, 3.5f, 0.01f},
                      WalkCase{"targetBeyondTheEdgeIsPulledOntoIt", {0, 0, 45}, {0, 0, 52}, 0, 3.5f, 2.01f}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

struct SampleCase
{
    const char* name;
    Vector3 source;
    float maxDistance;
    // One bit for each area number that the search may return.
    int areaMask;
    bool found;
    Vector3 expected; // when found
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimpleSampleTest : public PlatformTest, public ::testing::WithParamInterface<SampleCase>
{
};

TEST_P(SimpleSampleTest, FindsTheNearestWalkablePointWithinABall)
{
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.areaMask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found)
    {
        // A miss is marked by an infinite distance as well as by the flag, and the case has no
        // expected point to compare.
        EXPECT_EQ(hit.distance, std::numeric_limits<float>::infinity());
        return;
    }
    EXPECT_LE(Vector3::Distance(hit.position, c.expected), 1e-3f) << hit.position.x << ", " << hit.position.z;
    EXPECT_LE(hit.distance, c.maxDistance);
}

// The platform ends at x = 16, so a source at x = 18 is 2 away: found with reach 3, not with reach
// 1. The corner case is 1.1 off on both axes, which is 1.56 in a straight line and beyond 1.5. The
// last case stands on the platform but asks for area 3 only.
INSTANTIATE_TEST_SUITE_P(
    Platform, SimpleSampleTest,
    ::testing::Values(
        SampleCase{"aboveTheSurface", {3, 0.5f, 30}, 1, NavMesh::AllAreas, true, {3, 0, 30}},
        SampleCase{"besideTheEdgeInReach", {18, 0, 30}, 3, NavMesh::AllAreas, true, {16, 0, 30}},
        SampleCase{"besideTheEdgeOutOfReach", {18, 0, 30}, 1, NavMesh::AllAreas, false, {}},
        // A box of reach 1.5 around the corner would find it; a ball does not.
        SampleCase{"offTheCornerDiagonally", {17.1f, 0, 51.1f}, 1.5f, NavMesh::AllAreas, false, {}},
        SampleCase{"areaNotInTheMask", {3, 0, 30}, 1, 1 << 3, false, {}}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// Both agents want the same spot, so one has to give way. Only the first is held to a distance
// from it, and that is loose enough for the pair to share the place.
TEST_F(PlatformTest, SimpleCrowdKeepsAgentsApartAtACommonDestination)
{
    NavAgent& a = AddAgent({-4, 0, 30});
    NavAgent& b = AddAgent({4, 0, 30});
    ASSERT_TRUE(a.SetDestination({0, 0, 36}));
    ASSERT_TRUE(b.SetDestination({0, 0, 36}));
    Run(5 * 60);
    const float apart = FlatDistance(a.GetTransform().Position(), b.GetTransform().Position());
    EXPECT_GE(apart, 0.9f * (a.Radius() + b.Radius()));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {0, 0, 36}), 1.0f);
}

TEST_F(PlatformTest, SimpleCrowdLeavesAnAgentFarFromTheSurfaceOffIt)
{
    NavAgent& a = AddAgent({0, 5, 30});
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, 0, 40}));
    Run(30);
    // Compared exactly: an agent that has not joined must not have its transform written at all.
    EXPECT_EQ(a.GetTransform().Position(), Vector3(0, 5, 30));
    EXPECT_EQ(a.Velocity(), Vector3::Zero());
    EXPECT_EQ(a.RemainingDistance(), 0.0f);
}

TEST_F(PlatformTest, SimpleCrowdFollowsAnObjectMovedFromOutside)
{
    NavAgent& a = AddAgent({0, 0, 30});
    ASSERT_TRUE(a.SetDestination({0, 0, 45}));
    Run(10);
    // Written straight to the transform, as a script would do it. The next step must start from
    // this place rather than put the agent back, drop it from 0.3 to the surface, and keep the
    // destination.
    a.GetTransform().SetPosition({10, 0.3f, 40});
    Run(1);
    const Vector3 p = a.GetTransform().Position();
    EXPECT_LE(FlatDistance(p, {10, 0, 40}), 0.2f) << "moved where it was put, then walked on";
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {0, 0, 45}), 0.1f);
}

TEST(SimpleNavMeshTest, SteepGroundIsNotWalkable)
{
    // A bare runtime instead of the platform fixture, whose flat floor would give the build
    // something to stand on.
    engine::Runtime rt;
    // Tilted 60 degrees about X: steeper than the 45-degree limit.
    AddWalkableBox(rt, {0, 0, 0}, {}, {4, 0.2f, 4}, 0, Quaternion::Euler(60, 0, 0));
    NavigationWorld& world = rt.Module<NavigationWorld>();
    // A build without walkable ground reports failure and leaves a text saying why; queries made
    // afterwards find nothing.
    EXPECT_FALSE(world.Rebuild());
    EXPECT_FALSE(world.LastBuildError().empty());
    // The box's sides are steep as well, the top and bottom faces lean 60 degrees: nothing to stand on.
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas));
}

} // namespace
} // namespace navtest
