/*
 * Drives tweens through a real Runtime, one frame at a time, and compares the values they write
 * with ones worked out by hand. Most tests make a target or a local variable, start a tween on it,
 * call Run for part of its time and then for a little more than the rest. Values on the way are
 * compared with a tolerance, while end values are mostly compared exactly, because a finished
 * tween must land on its end without rounding error. Accessor tweens capture test locals by
 * reference, so those locals have to outlive the frames that are run. The last test covers how
 * callbacks are stored and needs no runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so each one starts with its own Runtime and no tween
// carries over from the test before.
class TweenTest : public ::testing::Test
{
protected:
    SceneObject* Make(const char* name = "o") { return rt.Scenes().GetActiveScene().CreateObject(name); }
    Transform& MakeTransform(const Vector3& position = {})
    {
        Transform& t = Make()->GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Steps whole frames, so the time that really passes is the nearest multiple of dt. Rounding
    // matters: 0.5 s over 1/60 s may come out just below 30 in floating point, and plain
    // truncation would then run 29 frames.
    void Run(float seconds, float dt = k_Dt)
    {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i)
            rt.Step(dt);
    }

    Runtime rt;
};

TEST_F(TweenTest, MoveFollowsTheEaseAndLandsExactlyOnTheEnd)
{
    struct Case
    {
        Ease ease;
        // OutQuad, for example, is 1 - (1 - 0.5)^2 = 0.75 at half time, and InQuad is 0.5^2 =
        // 0.25.
        float expectedAtHalf; // fraction of the way at half time
    };
    const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f}};
    for (const Case& c : cases)
    {
        Transform& t = MakeTransform({1, 2, 3});
        // The axes travel by different amounts, +10, -10 and +0.5, so a mixed-up axis or sign
        // shows. With OutQuad at half time, x is 1 + 7.5 = 8.5 and y is 2 - 7.5 = -5.5.
        const Vector3 end{11, -8, 3.5f};
        Tween::Move(t, end, 1.0f).SetEase(c.ease);
        Run(0.5f);
        const Vector3 expected = Vector3::LerpUnclamped({1, 2, 3}, end, c.expectedAtHalf);
        EXPECT_NEAR(t.Position().x, expected.x, 1e-3f) << static_cast<int>(c.ease);
        EXPECT_NEAR(t.Position().y, expected.y, 1e-3f) << static_cast<int>(c.ease);
        // Brings the total to 66 frames, past the 60 the tween needs. The exact comparisons below
        // hold only if the last step writes the end value rather than an interpolated one near it.
        Run(0.6f);
        EXPECT_EQ(t.Position().x, end.x);
        EXPECT_EQ(t.Position().y, end.y);
        EXPECT_EQ(t.Position().z, end.z);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad)
{
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Run(0.25f);
    // The value expected here is 1 - 0.75^2 = 0.4375; a linear default would give 0.25 and fail.
    EXPECT_NEAR(v, EaseValue(Ease::OutQuad, 0.25f), 1e-3f);
}

TEST_F(TweenTest, ValueTypesTweenEveryLane)
{
    Vector2 v2{0, 10};
    Color c{0, 0, 0, 0};
    // The lanes have different starts and distances: at half time x is 0 + 2 and y is 10 + 5.
    Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, 20}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0.25f, 1}, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(v2.x, 2, 1e-3f);
    EXPECT_NEAR(v2.y, 15, 1e-3f);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.25f, 1e-3f);
    EXPECT_NEAR(c.b, 0.125f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndReturnsToTheCurrentOne)
{
    Transform& t = MakeTransform();
    t.SetLocalScale({2, 3, 4});
    // From swaps the direction: zero becomes the start and the current scale (2, 3, 4) becomes the
    // end. Half way through, at 0.25 s, the scale is therefore (1, 1.5, 2).
    Tween::Scale(t, Vector3::Zero(), 0.5f).SetEase(Ease::Linear).From();
    // Before any frame: already at the "from" value, so the full size never flashes.
    EXPECT_EQ(t.LocalScale(), Vector3::Zero());
    Run(0.25f);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t.LocalScale().z, 2.0f, 1e-3f);
    Run(0.3f);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 3, 4));
}

TEST_F(TweenTest, FromWithDelayHoldsTheFromValueDuringTheDelay)
{
    float v = 5;
    // From writes the start value at once, and the 5 that v held becomes the end. The delay set
    // afterwards must not bring the 5 back early, so v stays at 0 until a second has passed.
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 1.0f).From().SetDelay(1.0f);
    EXPECT_EQ(v, 0.0f);
    Run(0.9f);
    EXPECT_EQ(v, 0.0f);
    Run(1.2f);
    EXPECT_EQ(v, 5.0f);
}

TEST_F(TweenTest, DelayPostponesStartAndStartValueIsReadWhenItStarts)
{
    float v = 0;
    bool done = false;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    Run(0.4f);
    EXPECT_EQ(v, 0.0f);
    v = 4; // changed during the delay: the tween starts from here
    // Together with the first 0.4 s this makes 60 frames: 0.5 s of delay and half of the
    // one-second tween, so v is about 4 + 6 * 0.5 = 7. One frame moves v by 0.1, and the tolerance
    // of 0.15 leaves room for the delay ending a frame earlier or later.
    Run(0.1f + 0.5f);
    EXPECT_NEAR(v, 4 + (10 - 4) * 0.5f, 0.15f);
    EXPECT_FALSE(done);
    Run(0.55f);
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenTest, TimeScaleStretchesTweensAndUnscaledOnesIgnoreIt)
{
    float scaled = 0, unscaled = 0;
    TweenHandle a =
        Tween::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenHandle b = Tween::To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetIgnoreTimeScale(true);
    // Set after both tweens were made, so the scale has to be applied while they run and not fixed
    // at creation.
    Time::SetTimeScale(0.1f);
    Run(1.0f);
    EXPECT_NEAR(scaled, 0.1f, 0.01f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(b.IsActive());
    // 588 frames have now run, which is 9.8 s of real time and 0.98 s of scaled time, so the
    // scaled tween is just short of its end. The 18 frames after this take it to 1.01 s and finish
    // it.
    Run(8.8f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_NEAR(scaled, 0.98f, 0.01f);
    Run(0.3f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens)
{
    float v = 0;
    TweenHandle h = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
    Run(0.1f);
    const float frozen = v;
    Time::SetTimeScale(0);
    // Four times the tween's duration in real time. The tween must neither move nor complete, and
    // it must stay active so that it could go on later.
    Run(2.0f);
    EXPECT_EQ(v, frozen);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, CallbacksRunEveryStepAndCompletionOnce)
{
    float v = 0;
    int updates = 0, completes = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    // Runs 120 frames although the tween needs 30, so a callback that kept firing after the end
    // would raise the counts.
    Run(2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 30); // 0.5 s at 60 fps, the last step included
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt)
{
    SceneObject* o = Make();
    // The Ref turns null once the transform is destroyed, which gives the test a way to ask
    // without touching freed memory.
    Ref<Transform> t(&o->GetTransform());
    int writes = 0, completes = 0;
    TweenHandle byTransform =
        Tween::Move(o->GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    // The object passed first ties the tween's life to it. The lambdas alone show no link to an
    // object, so without it nothing would end this tween when o goes away.
    TweenHandle byAccessor = Tween::To(
                                 o, [&] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
                                 .OnComplete([&] { ++completes; });
    Run(0.2f);
    const int writesBefore = writes;
    // Proves that the setter is being called at all; otherwise the unchanged count further down
    // would mean nothing.
    EXPECT_GT(writesBefore, 0);
    SceneObject::Destroy(o);
    rt.Step(k_Dt); // destruction happens at the end of this frame; the tween still ran in it
    ASSERT_FALSE(t);
    // Read after the step and not before it, because the frame that destroys the object still
    // writes once more.
    const int writesAtDestroy = writes;
    Run(2.0f);
    EXPECT_EQ(writes, writesAtDestroy);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(byTransform.IsActive());
    EXPECT_FALSE(byAccessor.IsActive());
    // The tweens are gone, not merely idle, although nobody killed them through a handle.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens)
{
    Transform& a = MakeTransform();
    Transform& b = MakeTransform();
    int completes = 0;
    Tween::Move(a, {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tween::Scale(a, {5, 5, 5}, 1.0f);
    Tween::Move(b, {10, 0, 0}, 1.0f);
    Run(0.2f);
    EXPECT_TRUE(Tween::IsTweening(&a));
    // Both the move and the scale have the transform as their target, so one call ends two tweens
    // and returns that number. Without the complete flag no end value is written and OnComplete
    // does not run.
    EXPECT_EQ(Tween::Kill(&a), 2);
    EXPECT_FALSE(Tween::IsTweening(&a));
    const Vector3 frozen = a.Position();
    // Lasts long enough for the tween on b to finish, which shows it was left alone.
    Run(1.0f);
    EXPECT_EQ(a.Position(), frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(b.Position(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce)
{
    Transform& a = MakeTransform();
    int completes = 0;
    TweenHandle h = Tween::Move(a, {3, 4, 5}, 1.0f).OnComplete([&] { ++completes; });
    Run(0.1f);
    // Writes the end value and runs OnComplete before it returns: the checks below pass without
    // another frame. The second call finds the tween already over and must not complete it again.
    h.Kill(true);
    EXPECT_EQ(a.Position(), Vector3(3, 4, 5));
    EXPECT_EQ(completes, 1);
    h.Kill(true);
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, StaleHandleNeverReachesATweenReusingItsSlot)
{
    float v = 0, w = 0;
    TweenHandle old = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
    Run(0.5f);
    ASSERT_FALSE(old.IsActive());
    TweenHandle fresh =
        Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The calls still chain on a dead handle but change nothing. If they reached the new tween,
    // the delay would hold w at 0, InQuad would give 0.25 instead of 0.5 at half time, or the kill
    // would stop it.
    old.SetDelay(5).SetEase(Ease::InQuad).Kill();
    EXPECT_TRUE(fresh.IsActive());
    Run(0.5f);
    EXPECT_NEAR(w, 0.5f, 1e-3f);
}

TEST_F(TweenTest, RestartRewindsToTheStartValueAndPlaysAgain)
{
    Transform& t = MakeTransform({0, 0, 0});
    int completes = 0;
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completes; });
    Run(1.0f);
    EXPECT_NEAR(t.Position().x, 5.0f, 0.02f);
    // Returns how many tweens were restarted and puts the start position back at once, before the
    // next frame.
    EXPECT_EQ(Tween::Restart(&t), 1);
    EXPECT_EQ(t.Position().x, 0.0f);
    Run(0.5f); // the delay runs again
    EXPECT_NEAR(t.Position().x, 0.0f, 0.02f);
    Run(0.5f);
    EXPECT_NEAR(t.Position().x, 5.0f, 0.02f);
    // Since the restart 1.6 s have passed, more than the 1.5 s of delay and movement. The count is
    // one because the first run was cut off before its end.
    Run(0.6f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.Position().x, 10.0f);
}

TEST_F(TweenTest, LoopsRepeatAndYoyoComesBack)
{
    struct Case
    {
        int loops;
        LoopType type;
        // A yoyo runs every second loop backwards, so an even count ends at the start value and an
        // odd one at the end value.
        float endValue;
    };
    const Case cases[] = {{3, LoopType::Restart, 1.0f}, {2, LoopType::Yoyo, 0.0f}, {3, LoopType::Yoyo, 1.0f}};
    for (const Case& c : cases)
    {
        // Captured by reference and gone when the iteration ends, so the tween has to finish
        // within it.
        float v = 0;
        int completes = 0;
        Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completes; });
        // The duration counts per loop. Three loops take 1.5 s: the check at 1.4 s finds no
        // completion yet, and the one at 1.7 s finds exactly one.
        Run(0.5f * static_cast<float>(c.loops) - 0.1f);
        EXPECT_EQ(completes, 0) << c.loops;
        Run(0.3f);
        EXPECT_EQ(completes, 1) << c.loops;
        EXPECT_EQ(v, c.endValue) << c.loops;
    }
}

TEST_F(TweenTest, PunchOscillatesAndReturnsExactlyToTheStart)
{
    struct Case
    {
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {{10, 1.0f}, {3, 0.5f}, {6, 0.0f}};
    for (const Case& c : cases)
    {
        Transform& t = MakeTransform();
        const Vector3 start{1.2f, 0.7f, 1.0f};
        t.SetLocalScale(start);
        Tween::PunchScale(t, {0.15f, 0.15f, 0.15f}, 0.5f, c.vibrato, c.elasticity);
        float maxOffset = 0, minOffset = 0;
        // Half frames sample the swing more finely. The 40 steps cover a third of a second, so the
        // extremes are measured while the 0.5 s punch is still running.
        for (int i = 0; i < 40; ++i)
        {
            rt.Step(k_Dt / 2);
            maxOffset = std::max(maxOffset, t.LocalScale().x - start.x);
            minOffset = std::min(minOffset, t.LocalScale().x - start.x);
        }
        EXPECT_GT(maxOffset, 0.05f) << c.vibrato;
        // With no elasticity the value swings out and back but does not cross to the other side of
        // the start; the small margin allows for rounding.
        if (c.elasticity == 0)
        {
            EXPECT_GE(minOffset, -1e-6f);
        }
        else
        {
            EXPECT_LT(minOffset, -0.01f) << c.vibrato;
        }
        Run(0.5f);
        EXPECT_EQ(t.LocalScale().x, start.x);
        EXPECT_EQ(t.LocalScale().y, start.y);
        EXPECT_EQ(t.LocalScale().z, start.z);
        EXPECT_FALSE(Tween::IsTweening(&t));
    }
}

TEST_F(TweenTest, PunchPositionMovesTheLocalPositionOnly)
{
    Transform& parent = MakeTransform({5, 0, 0});
    Transform& child = MakeTransform();
    child.SetParent(&parent, false);
    // Local (1, 2, 3) under a parent at x = 5 gives the world position (6, 2, 3) checked at the
    // end.
    child.SetLocalPosition({1, 2, 3});
    Tween::PunchPosition(child, {0, 1, 0}, 0.3f);
    Run(0.1f);
    EXPECT_EQ(child.LocalPosition().x, 1.0f);
    EXPECT_NE(child.LocalPosition().y, 2.0f);
    Run(0.3f);
    EXPECT_EQ(child.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child.Position(), Vector3(6, 2, 3));
}

TEST_F(TweenTest, PathPassesThroughEveryPointFromTheCurrentPosition)
{
    const Vector3 via{5, 5, 0}, last{0, 10, 0};
    const std::vector<Vector3> inputs[] = {{via, last}, {{0, 0, 0}, via, last}}; // start given or not
    for (const std::vector<Vector3>& points : inputs)
    {
        Transform& t = MakeTransform({0, 0, 0});
        bool done = false;
        // The same path must result whether or not the list begins with the current position; a
        // doubled first point must not cost time or shift the middle.
        Tween::PathPosition(t, points, 1.0f, 10).SetEase(Ease::Linear).OnComplete([&] { done = true; });
        rt.Step(k_Dt);
        EXPECT_LT(Vector3::Distance(t.Position(), {0, 0, 0}), 0.5f); // starts where the object was
        float closest = 1e9f;
        const int halfTimeStep = 300 - 10; // 10/600 s already ran in the first frame
        // With the first frame, at most 609 steps of 1/600 s pass, a little more than the tween's
        // second. The straight legs add up to about 14.1 units, so a step moves roughly 0.024 and
        // some sample falls within 0.02 of the middle point.
        for (int i = 1; i < 600 && !done; ++i)
        {
            rt.Step(1.0f / 600);
            closest = std::min(closest, Vector3::Distance(t.Position(), via));
            if (i == halfTimeStep)
            {
                // The curve is symmetric, so half time is its middle point.
                EXPECT_LT(Vector3::Distance(t.Position(), via), 0.05f) << points.size();
            }
        }
        EXPECT_LT(closest, 0.02f);
        Run(0.1f);
        EXPECT_TRUE(done);
        EXPECT_EQ(t.Position(), last);
    }
}

TEST_F(TweenTest, PathMovesAtNearlyConstantSpeed)
{
    Transform& t = MakeTransform({0, 0, 0});
    // The legs are 1 and 9 units long. Equal time for each would put the object at x = 1 at half
    // time; sharing time by length puts it near 5.
    const Vector3 points[] = {{1, 0, 0}, {10, 0, 0}};
    Tween::PathPosition(t, points, 1.0f, 20).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(t.Position().x, 5.0f, 0.1f); // not 1.0: the short first segment takes its share of time
}

TEST_F(TweenTest, LookAtTurnsForwardTowardsThePoint)
{
    Transform& t = MakeTransform({1, 0, 1});
    // The offset from the object is (3, 0, 4) with length 5, so the forward direction should end
    // up as (0.6, 0, 0.8).
    const Vector3 target{4, 0, 5};
    Tween::LookAt(t, target, 0.1f);
    Run(0.2f);
    const Vector3 want = (target - t.Position()).Normalized();
    EXPECT_LT(Vector3::Distance(t.Forward(), want), 1e-3f);
}

TEST_F(TweenTest, MoveXLeavesTheOtherAxesAlone)
{
    Transform& t = MakeTransform({0, 1, 2});
    // Each write has to take y and z from the current position. Values remembered from the start
    // would undo the change made below and end at (8, 1, 2).
    Tween::MoveX(t, 8, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    t.SetPosition({t.Position().x, 7, 9}); // someone else moves y and z meanwhile
    Run(0.6f);
    EXPECT_EQ(t.Position(), Vector3(8, 7, 9));
}

TEST_F(TweenTest, AlphaKeepsTheColour)
{
    SceneObject* o = Make();
    Color c{0.2f, 0.4f, 0.6f, 1};
    // The setter takes a whole colour, so the tween must read the current one again before each
    // write and replace just its alpha. A colour stored at the start would bring back the old red.
    Tween::Alpha(
        o, [&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    c.r = 0.9f; // changes made elsewhere survive
    Run(0.6f);
    EXPECT_EQ(c, Color(0.9f, 0.4f, 0.6f, 0));
}

TEST_F(TweenTest, CallbacksMayKillChainAndMakeTweens)
{
    float v = 0, w = 0;
    int wCompletes = 0;
    // Declared before it is assigned so that the callback can capture it by reference and find the
    // finished handle when it runs.
    TweenHandle self;
    self = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
               .OnUpdate(
                   [&]
                   {
                       // Kills the tween from inside its own update. OutQuad passes 0.3 after
                       // about 0.16 s and gains about 0.03 a frame there, so v stays well under
                       // 0.5.
                       if (v > 0.3f) self.Kill();
                   });
    Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.2f)
        .OnComplete(
            [&] {
                // Starts a new tween while another one is completing, going from 1 to 5. Its
                // lambdas refer to the test's own locals, which outlive the callback that made
                // them.
                Tween::To([&] { return w; }, [&](float x) { w = x; }, 5.0f, 0.2f)
                    .OnComplete([&] { ++wCompletes; });
            });
    Run(1.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_LT(v, 0.5f);
    EXPECT_EQ(w, 5.0f);
    EXPECT_EQ(wCompletes, 1);
}

TEST_F(TweenTest, HandlesFromAnEarlierRuntimeNameNothing)
{
    TweenHandle old;
    {
        Runtime other;
        float v = 0;
        old = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(old.IsActive());
    }
    float w = 0;
    TweenHandle mine = Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
    // Both handles have the same index, so the index alone cannot tell them apart: the old handle
    // must be refused for another reason, even though a live tween sits in that slot.
    EXPECT_EQ(mine.Index(), old.Index());
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(mine.IsActive());
}

TEST(InlineFunctionTest, SmallCapturesStayInlineBigOnesStillWork)
{
    int a = 1, b = 2, c = 3;
    TweenCallback small = [&a, &b, &c] { a += b + c; };
    EXPECT_FALSE(small.IsOnHeap());
    small();
    EXPECT_EQ(a, 6);

    std::vector<int> big(3, 7);
    struct Big
    {
        double pad[16];
    } pad{};
    // The vector and 128 bytes of doubles are too big for the inline storage. pad is zeroed, so
    // the call stores 7 + 0.
    TweenCallback large = [big, pad, &a] { a = big[0] + static_cast<int>(pad.pad[0]); };
    EXPECT_TRUE(large.IsOnHeap());
    TweenCallback moved = std::move(large);
    // Moving hands the heap-held callable over and leaves the source empty.
    EXPECT_FALSE(static_cast<bool>(large));
    moved();
    EXPECT_EQ(a, 7);

    int calls = 0;
    TweenCallback returnsAValue = [&calls] { return ++calls; }; // its result is dropped
    returnsAValue();
    EXPECT_EQ(calls, 1);

    // A null function pointer gives an empty callback, so testing it before a call is enough.
    TweenCallback empty = static_cast<void (*)()>(nullptr);
    EXPECT_FALSE(static_cast<bool>(empty));
}

} // namespace
