/*
 * Checks nav mesh building and nearest-point sampling from the scene down to the query. Walkable
 * boxes or triangles go into a scene, a rebuild or a scene load turns them into a mesh, and
 * NavMesh::SamplePosition then probes it through static calls that take no runtime. Because
 * geometry counts only once the mesh is built, the tests finish placing and transforming objects
 * before they build. Two table-driven suites cover radius, area mask and transform. The remaining
 * tests cover edge erosion, missing meshes, triangle input, uneven and steep ground, and the
 * mesh's life across scene loads.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace navtest
{
namespace
{

using engine::NavMesh;
using engine::NavMeshHit;

// The walkable edge lies inside the box edge by the agent radius plus up to a cell or two
// (voxel rounding and the ledge filter): x edge in [15.5, 15.75], z edges likewise.
constexpr float k_EdgeMin = 15.5f;
constexpr float k_EdgeMax = 15.75f;

struct SampleCase
{
    const char* name;
    Vector3 source;
    float radius;
    int areaMask;
    bool found;
    Vector3 expected; // where the point should be when found
    float tolerance;  // horizontal tolerance on `expected`
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as SampleCase. Without it a failing case is printed as raw bytes instead of its name.
void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

// PlatformTest already brings in the ::testing::Test base, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class SamplePositionTest : public PlatformTest, public ::testing::WithParamInterface<SampleCase>
{
protected:
    void SetUp() override
    {
        AddPlatform(rt);
        // A second, separate walkable area (index 2) east of the platform.
        AddWalkableBox(rt, {40, 0, 37}, {0, -0.5f, 0}, {10, 1, 10}, 2);
        // Both areas must be in the scene before this single build. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no case samples a mesh that failed to build.
        ASSERT_TRUE(World().Rebuild()) << World().LastBuildError();
    }
};

TEST_P(SamplePositionTest, FindsTheNearestWalkablePointOnlyWithinTheRadius)
{
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    // Misses are checked as strictly as hits: the flag in the result must agree with the return
    // value, and the distance must be infinite, not a leftover or zero.
    const bool found = NavMesh::SamplePosition(c.source, hit, c.radius, c.areaMask);
    ASSERT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found)
    {
        EXPECT_TRUE(std::isinf(hit.distance));
        return;
    }
    EXPECT_LE(hit.distance, c.radius + 1e-4f);
    // The reported distance is the full 3D one, height included. For JustAboveTheSurface it is
    // about 0.3, although the hit lies straight below the source.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.02f) << "surface height";
    EXPECT_LE(FlatDistance(hit.position, c.expected), c.tolerance)
        << "got (" << hit.position.x << ", " << hit.position.y << ", " << hit.position.z << ")";
}

constexpr int k_All = NavMesh::AllAreas;
constexpr int k_Default = NavMesh::DefaultAreaMask;
constexpr float k_Mid = (k_EdgeMin + k_EdgeMax) / 2;
// Half the edge band plus 0.01 slack: 0.125 + 0.01 = 0.135 around the middle at 15.625, so an edge
// anywhere from 15.5 to 15.75 passes. The corner case doubles it because both x and z may be off.
constexpr float k_Half = (k_EdgeMax - k_EdgeMin) / 2 + 0.01f;
// From (17, y, 51) the nearest walkable point is the corner near (15.6, 0, 49.6): 1.77 to 2.12 away.
const std::vector<SampleCase> k_SampleCases = {
    {"OnTheSurface", {0, 0, 37}, 0.05f, k_Default, true, {0, 0, 37}, 0.01f},
    {"JustAboveTheSurface", {3, 0.3f, 30}, 0.5f, k_Default, true, {3, 0, 30}, 0.01f},
    {"AboveBeyondRadius", {3, 1.5f, 30}, 1.0f, k_Default, false, {}, 0},
    {"AboveWithinRadius", {3, 1.5f, 30}, 2.0f, k_Default, true, {3, 0, 30}, 0.01f},
    {"BesideTheEdgeWithinRadius", {17, 0, 37}, 2.0f, k_Default, true, {k_Mid, 0, 37}, k_Half},
    {"BesideTheEdgeBeyondRadius", {17, 0, 37}, 1.0f, k_Default, false, {}, 0},
    {"BeyondTheCornerInsideTheBoxNotTheBall", {17, 0, 51}, 1.6f, k_Default, false, {}, 0},
    {"BeyondTheCornerWithinRadius",
     {17, 0, 51},
     2.5f,
     k_Default,
     true,
     {k_Mid, 0, 50 - 16 + k_Mid},
     2 * k_Half},
    {"RaisedBesideTheEdgeInsideTheBoxNotTheBall", {17, 1.0f, 37}, 1.5f, k_Default, false, {}, 0},
    {"FarAway", {0, 0, 80}, 20.0f, k_All, false, {}, 0},
    {"OtherAreaMaskedOut", {40, 0, 37}, 0.5f, k_Default, false, {}, 0},
    {"OtherAreaByItsBit", {40, 0, 37}, 0.5f, 1 << 2, true, {40, 0, 37}, 0.01f},
    {"OtherAreaByAllAreas", {40, 0, 37}, 0.5f, k_All, true, {40, 0, 37}, 0.01f},
    {"PlatformMaskedOut", {0, 0, 37}, 0.5f, 1 << 2, false, {}, 0},
    {"NegativeRadius", {0, 0, 37}, -1.0f, k_All, false, {}, 0},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platform, SamplePositionTest, ::testing::ValuesIn(k_SampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, WalkableEdgeIsErodedByTheAgentRadius)
{
    // Probe along +x from the centre: the last walkable x must sit within the eroded band.
    float lastWalkable = 0;
    // The probe radius is half the step, so a hit can overshoot the true edge by only about 0.005.
    // If no probe hits, lastWalkable stays 0 and the lower bound fails.
    for (float x = 14.0f; x <= 17.0f; x += 0.01f)
    {
        NavMeshHit hit;
        if (NavMesh::SamplePosition({x, 0, 37}, hit, 0.005f, NavMesh::AllAreas)) lastWalkable = x;
    }
    EXPECT_GE(lastWalkable, k_EdgeMin);
    EXPECT_LE(lastWalkable, k_EdgeMax);
}

TEST(NavMeshTest, NothingIsFoundWithoutAMesh)
{
    engine::Runtime rt;
    NavMeshHit hit;
    // The radius of 100 rules out distance as the reason for the miss. The query runs once before
    // any build and again after a build that fails.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(rt.Module<NavigationWorld>().Rebuild()) << "an empty scene has nothing walkable";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f, NavMesh::AllAreas));
}

struct TransformCase
{
    const char* name;
    Vector3 position;
    Vector3 eulerDegrees;
    Vector3 scale;
    std::vector<Vector3> walkable;    // must be found (radius 0.1)
    std::vector<Vector3> notWalkable; // must not be found (radius 0.1)
};

void PrintTo(const TransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class WalkableTransformTest : public ::testing::TestWithParam<TransformCase>
{
};

// The box: center (0, 0.5, 0), size (20, 1, 4) in local space, so its top is local y = 1.
TEST_P(WalkableTransformTest, MeshFollowsTheWalkableObjectsTransform)
{
    const TransformCase& c = GetParam();
    engine::Runtime rt;
    SceneObject& box = AddWalkableBox(rt, {}, {0, 0.5f, 0}, {20, 1, 4});
    // The transform is changed after the box is added but before Rebuild, so the mesh must use the
    // pose at build time, not the one at creation.
    box.GetTransform().SetPositionAndRotation(c.position, Quaternion::Euler(c.eulerDegrees));
    box.GetTransform().SetLocalScale(c.scale);
    ASSERT_TRUE(rt.Module<NavigationWorld>().Rebuild()) << rt.Module<NavigationWorld>().LastBuildError();
    for (const Vector3& p : c.walkable)
    {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.1f, NavMesh::AllAreas))
            << p.x << ", " << p.y << ", " << p.z;
    }
    for (const Vector3& p : c.notWalkable)
    {
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 0.1f, NavMesh::AllAreas))
            << p.x << ", " << p.y << ", " << p.z;
    }
}

// Points are in world space and keep clear of the eroded rim. In Scaled, the half extents 10 and 2
// become 5 and 4 and the top rises to 3, so (4, 3, 3) is found, (6, 3, 0) is past the end, and (0,
// 1, 0) is inside the box, too far under the top. In TurnedAboutY the long side runs along z, so
// (0, 1, 9) is found and (9, 1, 0) is not.
const std::vector<TransformCase> k_TransformCases = {
    {"Identity", {}, {}, {1, 1, 1}, {{0, 1, 0}, {9, 1, 1.2f}}, {{0, 1, 3}, {0, 0, 0}, {100, 6, 50}}},
    {"Moved", {100, 5, 50}, {}, {1, 1, 1}, {{100, 6, 50}, {109, 6, 51.2f}}, {{0, 1, 0}, {100, 1, 50}}},
    {"TurnedAboutY", {}, {0, 90, 0}, {1, 1, 1}, {{0, 1, 9}, {1.2f, 1, -9}}, {{9, 1, 0}, {-9, 1, 0}}},
    {"Scaled", {}, {}, {0.5f, 3, 2}, {{4, 3, 3}}, {{0, 1, 0}, {6, 3, 0}}},
    {"MovedAndTurned", {-30, 2, 10}, {0, 90, 0}, {1, 1, 1}, {{-30, 3, 19}}, {{-21, 3, 10}, {0, 1, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Box, WalkableTransformTest, ::testing::ValuesIn(k_TransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavWalkableTest, TrianglesReplaceTheBox)
{
    engine::Runtime rt;
    SceneObject& o = AddWalkableBox(rt, {10, 0, 0}, {}, {100, 1, 100});
    // One walkable triangle in local space; the (large) box must then be ignored.
    o.GetComponent<NavWalkable>()->SetTriangles({{0, 0, 0}, {0, 0, 8}, {8, 0, 0}});
    ASSERT_TRUE(rt.Module<NavigationWorld>().Rebuild());
    NavMeshHit hit;
    // With the object at x = 10, this point is local (2, 0, 2), inside the hypotenuse x + z = 8.
    // The next probe lies on the top of the ignored box, at y = 0.5, and the last is local (7, 0,
    // 7), where the sum is 14.
    EXPECT_TRUE(NavMesh::SamplePosition({12, 0, 2}, hit, 0.1f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({4, 0.5f, 0}, hit, 0.1f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({17, 0, 7}, hit, 0.1f, NavMesh::AllAreas))
        << "beyond the hypotenuse";
}

TEST(NavWalkableTest, SampledHeightsFollowUnevenGround)
{
    engine::Runtime rt;
    SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("ground");
    // The slope peaks at 0.6 / 2 = 0.3, about 17 degrees, so the 45 degree limit removes none of
    // this ground.
    auto height = [](float x, float z) { return 0.6f * std::sin(x / 2) * std::cos(z / 2); };
    std::vector<Vector3> triangles;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
        {
            const float x0 = static_cast<float>(i), x1 = x0 + 1, z0 = static_cast<float>(j), z1 = z0 + 1;
            const Vector3 a{x0, height(x0, z0), z0}, b{x0, height(x0, z1), z1}, c{x1, height(x1, z1), z1},
                d{x1, height(x1, z0), z0};
            // Two triangles per grid square, both wound so that their normals point up.
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    o->AddComponent<NavWalkable>().SetTriangles(triangles);
    NavigationWorld& world = rt.Module<NavigationWorld>();
    ASSERT_TRUE(world.Rebuild()) << world.LastBuildError();

    const float cell = world.Settings().cellHeight;
    double bias = 0;
    float worst = 0;
    int samples = 0;
    // Samples stay 2 units inside the 20 by 20 grid, away from the eroded border. The uneven steps
    // make them fall at varying places within the squares.
    for (float x = 2; x < 18; x += 0.37f)
        for (float z = 2; z < 18; z += 0.41f)
        {
            NavMeshHit hit;
            ASSERT_TRUE(NavMesh::SamplePosition({x, height(x, z) + 0.5f, z}, hit, 1.0f, NavMesh::AllAreas));
            // The error is taken at the returned x and z, since the nearest point on a slope need
            // not lie straight below the source. The signed sum exposes a constant offset, which
            // random errors would cancel out of, while worst catches a single bad spot.
            const float error = hit.position.y - height(hit.position.x, hit.position.z);
            bias += error;
            worst = std::max(worst, std::fabs(error));
            ++samples;
        }
    bias /= samples;
    EXPECT_LT(std::fabs(bias), 0.6 * cell) << "the surface must not float a cell above the ground";
    EXPECT_LT(worst, 2 * cell);
}

TEST(NavWalkableTest, SteepSurfacesAreNotWalkable)
{
    engine::Runtime rt;
    // A box turned 60 degrees about X: its top face is steeper than the 45 degree limit.
    AddWalkableBox(rt, {}, {}, {10, 1, 10}, 0, Quaternion::Euler(60, 0, 0));
    // When nothing is walkable the build reports failure and leaves no mesh, the same result as
    // for an empty scene.
    EXPECT_FALSE(rt.Module<NavigationWorld>().Rebuild());
    EXPECT_FALSE(rt.Module<NavigationWorld>().HasMesh());
}

// The world may exist before the first load (scene-built hook) or be made by the first agent.
class SceneLoadTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(SceneLoadTest, LoadBuildsTheMeshBeforeAgentsJoinAndUnloadDropsIt)
{
    const bool worldFirst = GetParam();
    engine::Runtime rt;
    // Called only for its side effect of creating the world before the load. In the other case the
    // test must not ask for the world until the load is over, or both cases would be the same.
    if (worldFirst) rt.Module<NavigationWorld>();
    rt.Scenes().RegisterScene("Station",
                              [](engine::Scene& scene, std::string&)
                              {
                                  // The agent is added while the scene still has no walkable
                                  // object, so it can only join the mesh after the whole scene is
                                  // built. The platform then spans z 24 to 50 with its top at y =
                                  // 0, under the agent at z = 30.
                                  SceneObject* passenger = scene.CreateObject("passenger");
                                  passenger->GetTransform().SetPosition({0, 0, 30});
                                  passenger->AddComponent<NavAgent>();
                                  SceneObject* platform = scene.CreateObject("platform");
                                  platform->GetTransform().SetPosition({0, 0, 37});
                                  auto& w = platform->AddComponent<NavWalkable>();
                                  w.SetCenter({0, -0.5f, 0});
                                  w.SetSize({32, 1, 26});
                                  return true;
                              });
    rt.Scenes().RegisterScene("Menu",
                              [](engine::Scene& scene, std::string&)
                              {
                                  scene.CreateObject("camera");
                                  return true;
                              });
    // No Rebuild is called here: loading the scene has to build the mesh by itself.
    ASSERT_TRUE(rt.Scenes().LoadScene("Station"));
    NavigationWorld& world = rt.Module<NavigationWorld>();
    EXPECT_TRUE(world.HasMesh());
    SceneObject* passenger = SceneObject::Find("passenger");
    ASSERT_NE(passenger, nullptr);
    NavAgent* agent = passenger->GetComponent<NavAgent>();
    EXPECT_TRUE(agent->IsOnNavMesh()) << "the agent (made before the platform) joined after the build";
    EXPECT_TRUE(agent->SetDestination({0, 0, 35}));
    EXPECT_EQ(world.AgentCount(), 1);

    // Menu has nothing walkable, so the old mesh and agent must both go. The passenger and agent
    // pointers belong to the replaced scene and are not used past this point, while the world
    // belongs to the runtime and is still queried.
    ASSERT_TRUE(rt.Scenes().LoadScene("Menu"));
    EXPECT_FALSE(world.HasMesh());
    EXPECT_EQ(world.AgentCount(), 0);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, hit, 1.0f, NavMesh::AllAreas));
}

INSTANTIATE_TEST_SUITE_P(Station, SceneLoadTest, ::testing::Bool(),
                         [](const auto& info)
                         { return info.param ? "WorldMadeFirst" : "WorldMadeByTheAgent"; });

} // namespace
} // namespace navtest
