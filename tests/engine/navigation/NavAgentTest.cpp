/*
 * Runs agents on a flat station platform frame by frame and checks how they join the mesh, walk,
 * stop, turn and keep out of each other's way. The usual path is to add an agent, give it a
 * destination, run some frames and then read its transform and its own reports. The mesh has to be
 * built before an agent can join it, and an agent off the mesh refuses destinations. Disabling an
 * agent drops its path, while moving it elsewhere keeps it. The later tests change the crowd's
 * step rate and size limit through the world's settings, followed by a rebuild.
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

// The search radius is the tolerance: a point passes only if the mesh lies within 0.02 of it, in
// height as well as sideways. The hit itself is not needed.
bool OnWalkableSurface(const Vector3& p)
{
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.02f, NavMesh::AllAreas);
}

// ---------------------------------------------------------------------------------------------
struct ArrivalCase
{
    const char* name;
    Vector3 start;
    Vector3 target;
    // How far from the destination the agent may come to rest.
    float stoppingDistance;
    float speed;
    float snapAllowance; // how far the destination may be moved onto the mesh
};

// Lets the test framework show the case by name in its messages rather than as raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds only the parameter interface, because the platform fixture already brings the framework's
// test base.
class ArrivalTest : public PlatformTest, public ::testing::WithParamInterface<ArrivalCase>
{
};

TEST_P(ArrivalTest, WalksAtItsSpeedAndStopsWithinStoppingDistance)
{
    const ArrivalCase& c = GetParam();
    NavAgent& a = AddAgent(c.start, c.stoppingDistance);
    a.SetSpeed(c.speed);
    ASSERT_TRUE(a.IsOnNavMesh());
    ASSERT_TRUE(a.SetDestination(c.target));
    // The agent keeps the point moved onto the mesh, not the raw target, so the distances below
    // are measured to Destination().
    EXPECT_TRUE(OnWalkableSurface(a.Destination()));
    EXPECT_LE(FlatDistance(a.Destination(), c.target), c.snapAllowance);

    const float straight = FlatDistance(c.start, a.Destination());
    // One frame is run before the path is read, so that the crowd has taken a step with the new
    // destination.
    Run(1);
    EXPECT_TRUE(a.HasPath());
    // The margin grows with the length: for a walk of 20 it is 1.1. A detour would exceed it.
    EXPECT_NEAR(a.RemainingDistance(), straight, 0.05f * straight + 0.1f) << "open platform: a straight path";

    float topSpeed = 0;
    bool stopped = false;
    // The time at full speed plus three seconds for speeding up and slowing down: 20 / 3.5 + 3 =
    // 8.71 s, or 522 frames. An agent that never settles fails the assertion after the loop.
    const int maxFrames = static_cast<int>((straight / c.speed + 3.0f) / k_Frame);
    for (int i = 0; i < maxFrames && !stopped; ++i)
    {
        Run(1);
        const Vector3 v = a.Velocity();
        topSpeed = std::max(topSpeed, v.Magnitude());
        // Tested on each frame, since a short cut over the edge would not show in the end
        // position.
        EXPECT_TRUE(OnWalkableSurface(a.GetTransform().Position())) << "frame " << i;
        // Near and at rest together: nearness alone would end the loop while the agent is still
        // braking, and rest alone would accept one stuck on the way.
        stopped = a.RemainingDistance() <= c.stoppingDistance + 0.1f && v.Magnitude() < 1e-3f;
    }
    ASSERT_TRUE(stopped) << "remaining " << a.RemainingDistance();
    EXPECT_NEAR(topSpeed, c.speed, 0.05f * c.speed);

    const Vector3 end = a.GetTransform().Position();
    EXPECT_LE(FlatDistance(end, a.Destination()), c.stoppingDistance + 0.1f);
    // With a stopping distance of 2 the agent must end between 0.5 and 2.1 from its destination;
    // walking right up to it would be wrong too. Smaller distances leave too little room for such
    // a lower bound.
    if (c.stoppingDistance >= 1)
    {
        EXPECT_GE(FlatDistance(end, a.Destination()), 0.25f * c.stoppingDistance);
    }
    // Arriving does not use up the path; it stays until it is reset or replaced.
    EXPECT_TRUE(a.HasPath());
    // Height is left out so that only the heading counts. A dot product of 0.95 allows about 18
    // degrees of error.
    const Vector3 travel = (a.Destination() - c.start);
    EXPECT_GT(Vector3::Dot(a.GetTransform().Forward(), Vector3(travel.x, 0, travel.z).Normalized()), 0.95f)
        << "faces the way it walked";

    // One more second at rest, to catch slow drifting or trembling around the goal.
    Run(60);
    EXPECT_LT(Vector3::Distance(a.GetTransform().Position(), end), 1e-3f) << "stays where it stopped";
}

// The last target lies beyond the platform's edge at z = 52, and its allowance of 2.6 accepts any
// snapped point from z = 49.4 on.
INSTANTIATE_TEST_SUITE_P(Platform, ArrivalTest,
                         ::testing::ValuesIn(std::vector<ArrivalCase>{
                             {"Straight", {-10, 0, 30}, {10, 0, 30}, 0, 3.5f, 0.01f},
                             {"Diagonal", {-12, 0, 26}, {12, 0, 48}, 0, 3.5f, 0.01f},
                             {"Fast", {10, 0, 45}, {-10, 0, 28}, 0, 6.0f, 0.01f},
                             {"StopsShort", {-10, 0, 37}, {10, 0, 37}, 2.0f, 3.5f, 0.01f},
                             {"StopsShortSlowly", {-10, 0, 37}, {10, 0, 37}, 0.5f, 1.5f, 0.01f},
                             {"TargetBeyondTheEdgeIsSnapped", {0, 0, 40}, {0, 0, 52}, 0, 3.5f, 2.6f},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
struct JoinCase
{
    const char* name;
    Vector3 position;
    bool onMesh;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.name;
}

class JoinTest : public PlatformTest, public ::testing::WithParamInterface<JoinCase>
{
};

// Height counts as well as sideways distance: 0.6 above the surface still joins, while 3 above or
// 2 below does not.
TEST_P(JoinTest, JoinsNearTheMeshAndStaysPutOffIt)
{
    const JoinCase& c = GetParam();
    NavAgent& a = AddAgent(c.position);
    // The world counts an enabled agent even while it is off the mesh.
    EXPECT_EQ(World().AgentCount(), 1);
    // Fatal, because the two halves below expect opposite things of the agent.
    ASSERT_EQ(a.IsOnNavMesh(), c.onMesh);
    if (c.onMesh)
    {
        const Vector3 p = a.GetTransform().Position();
        EXPECT_TRUE(OnWalkableSurface(p)) << "snapped onto the surface";
        // Joining may move the object, but by no more than the distance set for it.
        EXPECT_LE(Vector3::Distance(p, c.position), World().Settings().joinDistance);
        EXPECT_TRUE(a.SetDestination({-5, 0, 30}));
        Run(30);
        EXPECT_GT(FlatDistance(a.GetTransform().Position(), p), 0.5f);
        return;
    }
    // Refused outright: the destination is a good one, but the agent has no place on the mesh to
    // start from.
    EXPECT_FALSE(a.SetDestination({-5, 0, 30}));
    EXPECT_FALSE(a.HasPath());
    Run(60);
    // Exact comparison, as the world must not write to the transform of such an agent.
    EXPECT_EQ(a.GetTransform().Position(), c.position) << "an agent off the mesh does not move";
    EXPECT_EQ(a.Velocity(), Vector3::Zero());
    EXPECT_FALSE(a.IsOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(Platform, JoinTest,
                         ::testing::ValuesIn(std::vector<JoinCase>{
                             {"OnTheSurface", {0, 0, 37}, true},
                             {"JustBeyondTheEdge", {16.2f, 0, 37}, true},
                             {"SlightlyAbove", {0, 0.6f, 37}, true},
                             {"OnTheTrack", {0, 0, 53}, false},
                             {"HighAbove", {0, 3, 37}, false},
                             {"FarBelow", {0, -2, 37}, false},
                             {"FarAway", {200, 0, 0}, false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Distance covered in `frames` frames at `scale`, after reaching cruising speed at scale 1.
float CoveredAtScale(float scale, int frames, float* speedDuring)
{
    // A runtime of its own for each call, so that the two measurements compared below start from
    // the same spot.
    engine::Runtime rt;
    AddPlatform(rt);
    rt.Module<NavigationWorld>().Rebuild();
    SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("agent");
    o->GetTransform().SetPosition({-14, 0, 37});
    NavAgent& a = o->AddComponent<NavAgent>();
    a.SetDestination({14, 0, 37});
    // A second at normal speed first; otherwise the measurement would include speeding up, which
    // does not grow in step with the scale.
    for (int i = 0; i < 60; ++i)
        rt.Step(k_Frame);
    engine::Time::SetTimeScale(scale);
    const Vector3 from = o->GetTransform().Position();
    for (int i = 0; i < frames; ++i)
        rt.Step(k_Frame);
    *speedDuring = a.Velocity().Magnitude();
    // Measured from where the scale changed, not from the start of the walk.
    return FlatDistance(o->GetTransform().Position(), from);
}

class TimeScaleTest : public ::testing::TestWithParam<float>
{
};

TEST_P(TimeScaleTest, AgentsMoveOnScaledTime)
{
    const float scale = GetParam();
    constexpr int k_Frames = 60;
    float cruise = 0;
    float speed = 0;
    const float reference = CoveredAtScale(1.0f, k_Frames, &cruise);
    const float covered = CoveredAtScale(scale, k_Frames, &speed);
    // Guards the comparison: if the agent hardly moved at scale 1, nearly any scaled distance
    // would pass.
    ASSERT_GT(reference, 3.0f);
    // For a reference of 3.5 and a scale of 0.1 this expects 0.35 within 0.0071. At scale 0 only
    // the constant 0.0001 is left, which means standing still.
    EXPECT_NEAR(covered, scale * reference, 0.02f * scale * reference + 1e-4f);
    // A frozen clock has no scaled second to measure a speed by, so velocity is compared only when
    // time runs.
    if (scale > 0)
    {
        EXPECT_NEAR(speed, cruise, 0.01f) << "velocity is per scaled second";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest, ::testing::Values(0.0f, 0.1f, 0.5f));

// Frozen frames still run, but neither move the agent nor cost it its path; it goes on by itself
// once the scale is back at 1.
TEST_F(PlatformTest, FrozenTimeKeepsThePathAndResumes)
{
    NavAgent& a = AddAgent({-10, 0, 30});
    a.SetDestination({10, 0, 30});
    Run(30);
    engine::Time::SetTimeScale(0);
    const Vector3 p = a.GetTransform().Position();
    Run(120);
    EXPECT_EQ(a.GetTransform().Position(), p);
    EXPECT_TRUE(a.HasPath());
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {10, 0, 30}), 0.1f);
}

// ---------------------------------------------------------------------------------------------
enum class Toggle
{
    Component,
    Object
};

struct RejoinCase
{
    const char* name;
    Toggle toggle;
    // Covers an enable that fails to find the mesh: it must not spoil the next one.
    bool offMeshFirst; // re-enable once off the mesh before the final move
};

void PrintTo(const RejoinCase& c, std::ostream* os)
{
    *os << c.name;
}

class RejoinTest : public PlatformTest, public ::testing::WithParamInterface<RejoinCase>
{
protected:
    // Two ways to switch an agent off, by itself or with the whole object that holds it. Both must
    // have the same effect on the crowd.
    static void SetOn(NavAgent& a, Toggle how, bool on)
    {
        if (how == Toggle::Component)
            a.SetEnabled(on);
        else
            a.GetObject().SetActive(on);
    }
};

TEST_P(RejoinTest, DisableThenEnableRejoinsWhereTheObjectWasMoved)
{
    const RejoinCase& c = GetParam();
    NavAgent& a = AddAgent({-10, 0, 30});
    ASSERT_TRUE(a.SetDestination({10, 0, 30}));
    // A second of walking, so that the agent is switched off in full motion and any leftover speed
    // would show later.
    Run(60);

    SetOn(a, c.toggle, false);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    // A disabled agent leaves the count, unlike one that is enabled but off the mesh.
    EXPECT_EQ(World().AgentCount(), 0);
    if (c.offMeshFirst)
    {
        // Beyond the platform's edge, so enabling here cannot join.
        a.GetTransform().SetPosition({0, 0, 56});
        SetOn(a, c.toggle, true);
        EXPECT_FALSE(a.IsOnNavMesh());
        Run(10);
        SetOn(a, c.toggle, false);
    }
    const Vector3 landed{5, 0, 45};
    a.GetTransform().SetPosition(landed);
    Run(10);
    // Exact, after ten frames: neither the old path nor the old place in the crowd may write to
    // the object.
    EXPECT_EQ(a.GetTransform().Position(), landed) << "a disabled agent leaves its object alone";

    SetOn(a, c.toggle, true);
    EXPECT_EQ(World().AgentCount(), 1);
    ASSERT_TRUE(a.IsOnNavMesh());
    // Joins where the object is now, not where the agent was when it was switched off.
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), landed), 0.01f);
    EXPECT_FALSE(a.HasPath()) << "the old destination was dropped";
    Run(10);
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), landed), 0.01f) << "no destination: stands still";

    // A new destination has to be given, as the old one went with the disabling.
    ASSERT_TRUE(a.SetDestination({5, 0, 40}));
    EXPECT_TRUE(RunUntilStopped(a, 5));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {5, 0, 40}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Platform, RejoinTest,
                         ::testing::ValuesIn(std::vector<RejoinCase>{
                             {"Component", Toggle::Component, false},
                             {"Object", Toggle::Object, false},
                             {"ComponentAfterLandingOffTheMesh", Toggle::Component, true},
                             {"ObjectAfterLandingOffTheMesh", Toggle::Object, true},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
enum class MoveBy
{
    Warp,
    Transform
};

void PrintTo(MoveBy m, std::ostream* os)
{
    *os << (m == MoveBy::Warp ? "Warp" : "Transform");
}

class TeleportTest : public PlatformTest, public ::testing::WithParamInterface<MoveBy>
{
protected:
    // A transform written from outside is picked up by the next step, hence the single frame. Warp
    // acts at once, but runs the frame too so that both ways are checked at the same moment.
    void MoveTo(NavAgent& a, const Vector3& p)
    {
        if (GetParam() == MoveBy::Warp)
            a.Warp(p);
        else
            a.GetTransform().SetPosition(p);
        Run(1);
    }
};

TEST_P(TeleportTest, AnEnabledAgentMovedElsewhereGoesOnFromThere)
{
    NavAgent& a = AddAgent({-10, 0, 30});
    ASSERT_TRUE(a.SetDestination({10, 0, 30}));
    Run(30);
    MoveTo(a, {5, 0, 45});
    EXPECT_TRUE(a.IsOnNavMesh());
    // Leaves room for the one frame in which the agent has already walked on.
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), {5, 0, 45}), 0.1f);
    EXPECT_TRUE(a.HasPath()) << "the destination is kept";

    // Off the platform the agent stays exactly where it was put, even though it still has
    // somewhere to go.
    MoveTo(a, {0, 0, 60});
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_EQ(a.GetTransform().Position(), Vector3(0, 0, 60));
    Run(30);
    EXPECT_EQ(a.GetTransform().Position(), Vector3(0, 0, 60));

    // Back on the mesh without a new SetDestination: the first destination outlived the time off
    // the mesh, and the agent walks to it from here.
    MoveTo(a, {5, 0, 45});
    ASSERT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {10, 0, 30}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Platform, TeleportTest, ::testing::Values(MoveBy::Warp, MoveBy::Transform),
                         [](const auto& info) { return info.param == MoveBy::Warp ? "Warp" : "Transform"; });

// No frame is run in this test: the result and the new position must be there when Warp returns. A
// failed warp does not prevent a later one, and a point 0.5 above the platform is set down on it.
TEST_F(PlatformTest, WarpReportsWhetherTheAgentLandedOnTheMesh)
{
    NavAgent& a = AddAgent({0, 0, 30});
    EXPECT_TRUE(a.Warp({3, 0, 33}));
    EXPECT_FALSE(a.Warp({3, 0, 70}));
    EXPECT_TRUE(a.Warp({3, 0.5f, 33}));
    EXPECT_TRUE(OnWalkableSurface(a.GetTransform().Position()));
}

// ---------------------------------------------------------------------------------------------
TEST_F(PlatformTest, SetIsStoppedHaltsAtTheAgentsAccelerationAndKeepsThePath)
{
    NavAgent& a = AddAgent({-12, 0, 37});
    ASSERT_TRUE(a.SetDestination({12, 0, 37}));
    Run(60);
    const float cruising = a.Velocity().Magnitude();
    // The braking checks mean something only if the agent has reached its full speed.
    ASSERT_NEAR(cruising, a.Speed(), 0.05f);

    a.SetIsStopped(true);
    EXPECT_TRUE(a.IsStopped());
    Run(1);
    // One frame may take off no more than acceleration times frame time. Together with the next
    // line this rules out both an instant stop and no braking at all.
    EXPECT_GE(a.Velocity().Magnitude(), cruising - a.Acceleration() * k_Frame - 0.01f) << "decelerates";
    EXPECT_LT(a.Velocity().Magnitude(), cruising);
    Run(60);
    EXPECT_LT(a.Velocity().Magnitude(), 1e-3f);
    const Vector3 held = a.GetTransform().Position();
    // Holds still for a further second, with the path and most of the way still ahead of it.
    Run(60);
    EXPECT_LT(Vector3::Distance(a.GetTransform().Position(), held), 1e-3f);
    EXPECT_TRUE(a.HasPath());
    EXPECT_GT(a.RemainingDistance(), 5.0f);

    // Walks on along the kept path; no destination is set again.
    a.SetIsStopped(false);
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {12, 0, 37}), 0.1f);
}

TEST_F(PlatformTest, ResetPathDropsTheDestination)
{
    NavAgent& a = AddAgent({-12, 0, 37});
    ASSERT_TRUE(a.SetDestination({12, 0, 37}));
    Run(30);
    a.ResetPath();
    EXPECT_FALSE(a.HasPath());
    // Without a path the distance reads as 0, so 0 by itself does not mean the agent has arrived;
    // HasPath() tells the two apart.
    EXPECT_EQ(a.RemainingDistance(), 0.0f);
    Run(60);
    EXPECT_LT(a.Velocity().Magnitude(), 1e-3f);
    // Started at x = -12 and bound for 12: still being left of the middle shows that it gave up
    // the walk.
    EXPECT_LT(a.GetTransform().Position().x, 0.0f);
}

TEST_F(PlatformTest, SpeedChangesWhileWalking)
{
    NavAgent& a = AddAgent({-12, 0, 37});
    ASSERT_TRUE(a.SetDestination({12, 0, 37}));
    Run(60);
    // Takes effect on the walk in progress, without setting the destination again.
    a.SetSpeed(1.5f);
    Run(60);
    EXPECT_NEAR(a.Velocity().Magnitude(), 1.5f, 0.05f);
}

// ---------------------------------------------------------------------------------------------
struct TurnCase
{
    const char* name;
    float angularSpeed;
    bool updateRotation;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class TurnTest : public PlatformTest, public ::testing::WithParamInterface<TurnCase>
{
};

// The walk leads along +x while the agent starts facing +z, so it has a quarter turn to make.
TEST_P(TurnTest, TurnsTowardsItsVelocityNoFasterThanAngularSpeed)
{
    const TurnCase& c = GetParam();
    NavAgent& a = AddAgent({-10, 0, 37}); // faces +z
    a.SetAngularSpeed(c.angularSpeed);
    a.SetUpdateRotation(c.updateRotation);
    ASSERT_TRUE(a.SetDestination({10, 0, 37}));
    // Measured from the unturned rotation, which is the one the agent starts with.
    auto turned = [&] { return Quaternion::Angle(Quaternion::Identity(), a.GetTransform().Rotation()); };
    for (int i = 1; i <= 30; ++i)
    {
        Run(1);
        // The limit grows with the frames run: at 120 degrees a second it is 2 degrees a frame, so
        // 20.5 after ten frames with the half degree of slack. With turning switched off it stays
        // at nearly nothing.
        const float allowed =
            c.updateRotation ? c.angularSpeed * k_Frame * static_cast<float>(i) + 0.5f : 0.01f;
        ASSERT_LE(turned(), allowed) << "frame " << i;
    }
    // Two seconds in total, enough for the slowest case: 60 degrees a second could cover 120, and
    // 90 are needed.
    Run(90);
    if (c.updateRotation)
        EXPECT_GT(Vector3::Dot(a.GetTransform().Forward(), Vector3::Right()), 0.999f);
    else
        EXPECT_LT(turned(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Platform, TurnTest,
                         ::testing::ValuesIn(std::vector<TurnCase>{{"Slow", 60, true},
                                                                   {"Default", 120, true},
                                                                   {"Quick", 720, true},
                                                                   {"Off", 120, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Facing its velocity, a walker does not turn again until the velocity changes; one turned
// away by someone else must still turn back.
TEST_F(PlatformTest, AWalkerTurnedAwayByOthersTurnsBackToItsVelocity)
{
    NavAgent& a = AddAgent({-15, 0, 37});
    a.SetAngularSpeed(720);
    ASSERT_TRUE(a.SetDestination({15, 0, 37}));
    Run(90);
    // Makes sure the walker has finished turning before it is disturbed.
    ASSERT_GT(Vector3::Dot(a.GetTransform().Forward(), Vector3::Right()), 0.999f);
    // A quarter turn away from its path. At 720 degrees a second the way back takes about 8
    // frames, and 30 are given.
    a.GetTransform().SetRotation(Quaternion::LookRotation(Vector3::Forward()));
    Run(30);
    EXPECT_GT(Vector3::Dot(a.GetTransform().Forward(), Vector3::Right()), 0.999f);
}

// ---------------------------------------------------------------------------------------------
TEST_F(PlatformTest, AgentsWalkingTowardsEachOtherKeepApart)
{
    NavAgent& a = AddAgent({-8, 0, 37});
    NavAgent& b = AddAgent({8, 0, 37});
    ASSERT_TRUE(a.SetDestination({8, 0, 37}));
    ASSERT_TRUE(b.SetDestination({-8, 0, 37}));
    // Starts far above any real distance, so that the first frame sets it.
    float closest = 1e9f;
    for (int i = 0; i < 360; ++i)
    {
        Run(1);
        // Kept over the whole walk, because the agents are closest when they pass and far apart
        // again at the end.
        closest = std::min(closest, FlatDistance(a.GetTransform().Position(), b.GetTransform().Position()));
    }
    // A small overlap of the two circles is accepted while they squeeze past.
    EXPECT_GE(closest, 0.8f * (a.Radius() + b.Radius()));
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), {8, 0, 37}), 0.5f);
    EXPECT_LT(FlatDistance(b.GetTransform().Position(), {-8, 0, 37}), 0.5f);
}

// Agents with nowhere to go stand out of the crowd's own steps; walkers must still meet them.
TEST_F(PlatformTest, AWalkerGoesRoundAnAgentStandingInItsWay)
{
    NavAgent& standing = AddAgent({0, 0, 37});
    // Gives the standing agent a second to settle before the walker exists, so it is met as one
    // truly at rest.
    Run(60);
    const Vector3 stood = standing.GetTransform().Position();
    NavAgent& walker = AddAgent({-8, 0, 37});
    ASSERT_TRUE(walker.SetDestination({8, 0, 37}));
    float closest = 1e9f;
    for (int i = 0; i < 360; ++i)
    {
        Run(1);
        closest = std::min(
            closest, FlatDistance(walker.GetTransform().Position(), standing.GetTransform().Position()));
    }
    EXPECT_GE(closest, 0.8f * (walker.Radius() + standing.Radius()));
    EXPECT_LT(FlatDistance(walker.GetTransform().Position(), {8, 0, 37}), 0.5f);
    // Going round has to be the walker's work; pushing the other one out of the way would also
    // keep them apart.
    EXPECT_LT(FlatDistance(standing.GetTransform().Position(), stood), 0.3f) << "not shoved aside";
    EXPECT_TRUE(standing.IsOnNavMesh());
}

TEST_F(PlatformTest, AgentsAddedOnTopOfEachOtherMoveApartBeforeStandingStill)
{
    std::vector<NavAgent*> pile;
    // Seven agents on a grid of 0.05 steps, three to a row: number 5 starts at x = 0.10, z =
    // 37.05. None has a destination, so only keeping apart can move them.
    for (int i = 0; i < 7; ++i)
        pile.push_back(
            &AddAgent({0.05f * static_cast<float>(i % 3), 0, 37 + 0.05f * static_cast<float>(i / 3)}));
    Run(180);
    for (std::size_t i = 0; i < pile.size(); ++i)
    {
        // Each must have come to rest, and every pair must be clear of each other but for a tenth
        // of their radii.
        EXPECT_LT(pile[i]->Velocity().Magnitude(), 1e-3f) << i;
        for (std::size_t j = i + 1; j < pile.size(); ++j)
            EXPECT_GE(FlatDistance(pile[i]->GetTransform().Position(), pile[j]->GetTransform().Position()),
                      0.9f * (pile[i]->Radius() + pile[j]->Radius()))
                << i << " and " << j;
    }
}

TEST_F(PlatformTest, AnAgentStandingAtItsDestinationReportsItAndWalksOnWhenSent)
{
    NavAgent& a = AddAgent({-4, 0, 37});
    ASSERT_TRUE(a.SetDestination({0, 0, 37}));
    ASSERT_TRUE(RunUntilStopped(a, 10));
    // A second after arriving, so that the agent has been at rest for a while when its state is
    // read.
    Run(60);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(a.HasPath());
    EXPECT_FALSE(a.PathPending());
    // Exactly zero, not merely small.
    EXPECT_EQ(a.Velocity(), Vector3::Zero());
    EXPECT_LE(a.RemainingDistance(), 0.1f);

    ASSERT_TRUE(a.SetDestination({5, 0, 40}));
    // One frame after being sent, the distance must belong to the new path: from near (0, 37) to
    // (5, 40) it is about 5.8, while the old value was at most 0.1.
    Run(1);
    EXPECT_GT(a.RemainingDistance(), 5.0f);
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {5, 0, 40}), 0.1f);

    // Lets it come to rest once more, then moves it and sends it off with no frame in between.
    Run(60);
    EXPECT_TRUE(a.Warp({-6, 0, 30}));
    EXPECT_TRUE(a.SetDestination({-6, 0, 34}));
    EXPECT_TRUE(RunUntilStopped(a, 10));
    EXPECT_LE(FlatDistance(a.GetTransform().Position(), {-6, 0, 34}), 0.1f);
}

// Two packed blocks walk through each other: in the press every agent lists as many neighbours
// as the crowd holds, and they must still keep apart and get through.
// The crowd stepping every frame, and stepping every other or every third frame as large
// crowds do.
struct CrowdRate
{
    const char* name;
    // In the cases below, 0 leaves a slower rate out and 1 brings it in with a single walker, so
    // that small test crowds behave like large ones. With both set, the third rate wins.
    int halfRateWalkers;
    int thirdRateWalkers;
    // Frames one crowd step covers at 60 frames a second.
    int stride;
};

class CrowdRateTest : public PlatformTest, public ::testing::WithParamInterface<CrowdRate>
{
protected:
    // Starts from the world's present settings and changes only the two rates, then rebuilds
    // before any agent is added. A failed rebuild is fatal here, and the framework then skips the
    // test's body.
    void SetUp() override
    {
        PlatformTest::SetUp();
        engine::NavSettings settings = World().Settings();
        settings.halfRateWalkers = GetParam().halfRateWalkers;
        settings.thirdRateWalkers = GetParam().thirdRateWalkers;
        World().SetSettings(settings);
        ASSERT_TRUE(World().Rebuild()) << World().LastBuildError();
    }
};

std::string RateName(const ::testing::TestParamInfo<CrowdRate>& info)
{
    return info.param.name;
}

// Two blocks of 20, four rows deep and five wide, stand face to face and swap sides.
TEST_P(CrowdRateTest, PackedBlocksWalkingThroughEachOtherKeepApartAndArrive)
{
    std::vector<NavAgent*> walkers;
    std::vector<Vector3> targets;
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 5; ++column)
            {
                // The left block covers x from -5 to -2.9, the right one 5 to 7.1.
                const float x = (side == 0 ? -5.0f : 5.0f) + 0.7f * static_cast<float>(row);
                const float z = 35.6f + 0.7f * static_cast<float>(column);
                walkers.push_back(&AddAgent({x, 0, z}));
                // Mirrored across x = 0 in the same lane, so each walker has to go straight
                // through the oncoming block.
                targets.push_back({-x, 0, z});
            }
    // Sent off only when all 40 stand in place, so that no block gets a head start.
    for (std::size_t i = 0; i < walkers.size(); ++i)
        ASSERT_TRUE(walkers[i]->SetDestination(targets[i]));
    float closest = 1e9f;
    for (int frame = 0; frame < 1500; ++frame)
    {
        Run(1);
        // All 780 pairs on every frame, since the tightest moment can fall anywhere in the 25
        // seconds.
        for (std::size_t i = 0; i < walkers.size(); ++i)
            for (std::size_t j = i + 1; j < walkers.size(); ++j)
                closest = std::min(closest, FlatDistance(walkers[i]->GetTransform().Position(),
                                                         walkers[j]->GetTransform().Position()));
    }
    // Looser than for two agents alone: in a dense press the circles may overlap up to half their
    // radii.
    EXPECT_GE(closest, 0.5f * (walkers[0]->Radius() + walkers[1]->Radius()));
    // Within 1 of the target counts as arrived; 30 of the 40 have to.
    int arrived = 0;
    for (std::size_t i = 0; i < walkers.size(); ++i)
        arrived += FlatDistance(walkers[i]->GetTransform().Position(), targets[i]) < 1.0f ? 1 : 0;
    // A few stay wedged in the middle of a head-on press; most get through.
    EXPECT_GE(arrived, static_cast<int>(walkers.size()) * 3 / 4);
}

// Walkers in a line move every frame at about their speed, with no frame standing still or
// jumping, and reach their ends, whichever the rate.
TEST_P(CrowdRateTest, WalkersMoveEveryFrameAtTheirSpeedAndArrive)
{
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < 6; ++i)
    {
        // Lanes 3 apart, so the walkers do not have to avoid each other and any change of speed
        // comes from the stepping.
        walkers.push_back(&AddAgent({-10, 0, 28.0f + 3.0f * static_cast<float>(i)}));
        ASSERT_TRUE(walkers.back()->SetDestination({10, 0, 28.0f + 3.0f * static_cast<float>(i)}));
    }
    const float speed = walkers[0]->Speed();
    Run(30); // up to speed
    std::vector<Vector3> last;
    for (const NavAgent* w : walkers)
        last.push_back(w->GetTransform().Position());
    // The smallest and largest move of any walker in any one frame. If agents moved only when the
    // crowd steps, a crowd on every third frame would give 0 for the one and about three frames'
    // worth for the other.
    float slowest = 1e9f, fastest = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        Run(1);
        for (std::size_t i = 0; i < walkers.size(); ++i)
        {
            const Vector3 now = walkers[i]->GetTransform().Position();
            const float moved = FlatDistance(now, last[i]);
            slowest = std::min(slowest, moved);
            fastest = std::max(fastest, moved);
            last[i] = now;
        }
    }
    EXPECT_GT(slowest, 0.8f * speed * k_Frame);
    EXPECT_LT(fastest, 1.05f * speed * k_Frame);
    // Five more seconds for the rest of the way, which is 20 long in all.
    Run(300);
    for (const NavAgent* w : walkers)
        EXPECT_LT(FlatDistance(w->GetTransform().Position(), w->Destination()), 0.2f);
}

// The crowd's velocity changes only on the frames it steps: an agent speeding up from rest shows
// how many frames a step covers. Three frames of 1/30 s would be too long a step: such a crowd
// keeps to every other frame.
TEST_P(CrowdRateTest, TheCrowdStepsOnceForAsManyFramesAsItsRateSays)
{
    float z = 30;
    for (const float dt : {k_Frame, 1.5f * k_Frame, 2 * k_Frame})
    {
        NavAgent& a = AddAgent({-10, 0, z});
        ASSERT_TRUE(a.SetDestination({10, 0, z}));
        // The next frame time gets an agent of its own, 8 further along, because the earlier ones
        // are already moving.
        z += 8;
        Run(1, dt); // the first step finds the path
        int changes = 0;
        Vector3 last = a.Velocity();
        const int frames = 12; // still speeding up at either frame time
        for (int frame = 0; frame < frames; ++frame)
        {
            Run(1, dt);
            // Exact comparison: between crowd steps the reported velocity has to be the very same
            // value.
            changes += a.Velocity() == last ? 0 : 1;
            last = a.Velocity();
        }
        // Several frames share a crowd step only while they add up to no more than one (0.05 s).
        const int fits = dt > 1.5f * k_Frame ? 1 : dt > k_Frame ? 2 : 3;
        // The slower of what the case asks for and what the frame time allows. For every third
        // frame: 12 / 3 = 4 changes at 1/60 s, 12 / 2 = 6 at 1/40 s, where two frames make 0.05 s,
        // and 12 at 1/30 s, where two would already be too long. One change more or less is
        // accepted, as the counting may begin between two steps.
        const int stride = std::min(GetParam().stride, fits);
        EXPECT_NEAR(changes, frames / stride, 1) << "frame time " << dt;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, CrowdRateTest,
                         ::testing::Values(CrowdRate{"EveryFrame", 0, 0, 1},
                                           CrowdRate{"EveryOtherFrame", 1, 0, 2},
                                           CrowdRate{"EveryThirdFrame", 1, 1, 3}),
                         RateName);

// An agent that kept its old slot number after being disabled would now report, or be moved by,
// the walk of whoever holds that slot.
TEST_F(PlatformTest, ADisabledAgentNeverReadsTheCrowdSlotGivenToAnother)
{
    NavAgent& a = AddAgent({-10, 0, 30});
    NavAgent& b = AddAgent({-10, 0, 44});
    ASSERT_TRUE(a.SetDestination({10, 0, 30}));
    ASSERT_TRUE(b.SetDestination({10, 0, 44}));
    Run(30);
    a.SetEnabled(false);
    const Vector3 aHeld = a.GetTransform().Position();
    NavAgent& c = AddAgent({0, 0, 37}); // takes the freed slot
    // Walks towards smaller z, unlike the other two, so a mix-up shows in the positions.
    ASSERT_TRUE(c.SetDestination({0, 0, 26}));
    Run(30);
    EXPECT_FALSE(a.IsOnNavMesh());
    // Read from a disabled agent while the new one is walking: the answers must be the empty ones,
    // not the other agent's.
    EXPECT_EQ(a.Velocity(), Vector3::Zero());
    EXPECT_EQ(a.RemainingDistance(), 0.0f);
    EXPECT_EQ(a.GetTransform().Position(), aHeld);
    EXPECT_LT(c.GetTransform().Position().z, 36.0f) << "c walks its own path";
    EXPECT_GT(b.GetTransform().Position().x, -8.0f) << "b goes on";
    // Its former slot is taken, so it has to be given another; it joins where it was left.
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_LT(FlatDistance(a.GetTransform().Position(), aHeld), 0.01f);
    EXPECT_EQ(World().AgentCount(), 3);
}

TEST(NavCrowdTest, AFullCrowdLeavesTheExtraAgentOffTheMeshUntilASlotFrees)
{
    engine::Runtime rt;
    AddPlatform(rt);
    engine::NavSettings settings;
    // Set before the mesh is built, and one fewer than the agents added below.
    settings.maxAgents = 3;
    rt.Module<NavigationWorld>().SetSettings(settings);
    ASSERT_TRUE(rt.Module<NavigationWorld>().Rebuild());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i)
    {
        SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("agent");
        o->GetTransform().SetPosition({static_cast<float>(i) * 2, 0, 37});
        agents.push_back(&o->AddComponent<NavAgent>());
    }
    EXPECT_TRUE(agents[2]->IsOnNavMesh());
    // Its place at x = 6 is on the platform; only the lack of a slot keeps it off.
    EXPECT_FALSE(agents[3]->IsOnNavMesh());
    // The first agent gives up its slot, and switching the fourth off and on makes it try to join
    // again.
    agents[0]->SetEnabled(false);
    agents[3]->SetEnabled(false);
    agents[3]->SetEnabled(true);
    EXPECT_TRUE(agents[3]->IsOnNavMesh());
}

// The agent is older than the ground here: it waits off the mesh and is brought in by the rebuild
// itself, without being switched off and on.
TEST(NavigationWorldTest, RebuildBringsWaitingAgentsOntoTheMeshAndKeepsWalkersGoing)
{
    engine::Runtime rt;
    SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("agent");
    o->GetTransform().SetPosition({-10, 0, 37});
    NavAgent& a = o->AddComponent<NavAgent>();
    EXPECT_FALSE(a.IsOnNavMesh()) << "no mesh yet";
    AddPlatform(rt);
    NavigationWorld& world = rt.Module<NavigationWorld>();
    ASSERT_TRUE(world.Rebuild());
    ASSERT_TRUE(a.IsOnNavMesh());
    ASSERT_TRUE(a.SetDestination({10, 0, 37}));
    for (int i = 0; i < 30; ++i)
        rt.Step(k_Frame);
    const float before = o->GetTransform().Position().x;
    // Replaces the mesh under a walking agent, which must keep both its place and its destination;
    // the walk below ends at the target although none is set again.
    ASSERT_TRUE(world.Rebuild());
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_NEAR(o->GetTransform().Position().x, before, 0.01f) << "rejoins where it stood";
    // At most ten seconds; the loop ends early once the agent is within reach.
    for (int i = 0; i < 600 && a.RemainingDistance() > 0.1f; ++i)
        rt.Step(k_Frame);
    EXPECT_LE(FlatDistance(o->GetTransform().Position(), {10, 0, 37}), 0.1f);
}

} // namespace
} // namespace navtest
