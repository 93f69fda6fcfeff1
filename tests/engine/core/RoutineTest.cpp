/*
 * Exercises coroutine routines and delayed calls on a component by stepping a runtime by hand, in
 * frames of 10 ms unless told otherwise, and checks after how many frames their effects show. Host
 * supplies the routines and leaves its traces in marks and steps, while the fixture owns the
 * runtime and one host object. A test starts work on a component, advances some frames and then
 * reads those traces, so timing depends on the frame count and the time scale and not on the wall
 * clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace
{

class Host : public Component
{
public:
    std::vector<float> marks;
    int steps = 0;

    Routine WaitThenMark(float seconds)
    {
        co_await WaitSeconds{seconds};
        marks.push_back(Time::Now());
    }
    // The step is counted before the wait, so the first one falls at the start and n steps need
    // only n - 1 frames. The routine itself ends one frame later, when its last wait is over: with
    // n = 3 it counts at the start, in frame 1 and in frame 2, and finishes in frame 3.
    Routine FrameByFrame(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            ++steps;
            co_await WaitFrame{};
        }
    }
    // The negative marks enclose the time pushed by the nested routine, so the order of marks
    // shows whether the parent really waited for it.
    Routine Parent()
    {
        marks.push_back(-1);
        co_await WaitThenMark(0.1f);
        marks.push_back(-2);
    }
    Routine StopsItself()
    {
        ++steps;
        co_await WaitFrame{};
        StopAllRoutines();
        ++steps; // still runs: the routine ends at its next wait
        co_await WaitFrame{};
        ++steps;
    }
};

struct RoutineTest : ::testing::Test
{
    // Must stay declared before host: members are initialised in this order, and the initialiser
    // of host already creates a scene object.
    Runtime rt;
    Host& host = SceneObject::Create("H")->AddComponent<Host>();
    void Frames(int n, float dt = 0.01f)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(dt);
    }
};

struct ScaleCase
{
    float timeScale;
    float wait;
    int framesBefore; // frames of 10 ms after which the wait must still be pending
    int framesAfter;  // ... and after which it must be over
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(RoutineTimeScaleTest, WaitsRunOnScaledTime)
{
    const ScaleCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    host.StartRoutine(host.WaitThenMark(c.wait));
    Frames(c.framesBefore);
    EXPECT_TRUE(host.marks.empty());
    // Only the difference is stepped, so the total since the start is framesAfter: 48 frames and
    // then 4 more make 52.
    Frames(c.framesAfter - c.framesBefore);
    // At scale zero scaled time stands still, so the wait is still pending even after framesAfter.
    if (c.timeScale == 0)
        EXPECT_TRUE(host.marks.empty());
    else
        ASSERT_EQ(host.marks.size(), 1u);
}

// At scale 1 a wait of 0.5 s takes 50 frames of 10 ms, which 48 and 52 enclose with some room for
// rounding. At scale 0.1 a frame adds just 1 ms, so the wait takes about 500 frames. The last case
// shows that a wait of zero seconds still yields: nothing is marked before the first frame has
// passed.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 0.5f, 48, 52}, ScaleCase{0.1f, 0.5f, 495, 505},
                                           ScaleCase{0.0f, 0.5f, 100, 1000}, ScaleCase{1.0f, 0.0f, 0, 1}));

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame)
{
    host.StartRoutine(host.FrameByFrame(3));
    EXPECT_EQ(host.steps, 1);
    Frames(1);
    EXPECT_EQ(host.steps, 2);
    // More frames than needed, to show that the count stops at n and that a finished routine
    // leaves the runtime's list.
    Frames(5);
    EXPECT_EQ(host.steps, 3);
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, FrameWaitsKeepGoingAtTimeScaleZero)
{
    Time::SetTimeScale(0);
    host.StartRoutine(host.FrameByFrame(5));
    Frames(2);
    // One step at the start plus one for each of the two frames.
    EXPECT_EQ(host.steps, 3);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed)
{
    host.StartRoutine(host.FrameByFrame(100));
    host.GetObject().SetActive(false);
    // Switching the object back on does not resume the routine, so steps keeps the 1 it got at the
    // start.
    host.GetObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(host.steps, 1);

    host.StartRoutine(host.FrameByFrame(100));
    SceneObject::Destroy(&host.GetObject());
    Frames(3);
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt)
{
    host.StartRoutine(host.FrameByFrame(3));
    // Unlike deactivating the object, this leaves the routine running.
    host.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(host.steps, 3);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject)
{
    host.GetObject().SetActive(false);
    // A refused start gives a false id. As steps stays 0, calling the routine method alone runs
    // none of its body, not even the part before the first wait.
    EXPECT_FALSE(host.StartRoutine(host.FrameByFrame(3)));
    EXPECT_EQ(host.steps, 0);
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItsEnd)
{
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.marks, std::vector<float>{-1});
    // The nested wait of 0.1 s is 10 frames long: after 9 only the first mark exists, after 12 the
    // nested time and the closing -2 have followed.
    Frames(9);
    EXPECT_EQ(host.marks.size(), 1u);
    Frames(3);
    ASSERT_EQ(host.marks.size(), 3u);
    EXPECT_EQ(host.marks[2], -2);
}

TEST_F(RoutineTest, StopByIdAndFromInside)
{
    RoutineId id = host.StartRoutine(host.FrameByFrame(10));
    host.StopRoutine(id);
    Frames(2);
    EXPECT_EQ(host.steps, 1);
    host.steps = 0;
    host.StartRoutine(host.StopsItself());
    Frames(5);
    // One step before the first wait and one after the stop call. The third lies behind the next
    // wait and is not reached.
    EXPECT_EQ(host.steps, 2);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame)
{
    bool open = false;
    struct Waiter : Component
    {
        bool* flag = nullptr;
        int passed = 0;
        Routine Run()
        {
            co_await WaitUntil{[this] { return *flag; }};
            ++passed;
        }
    };
    auto& w = SceneObject::Create("W")->AddComponent<Waiter>();
    // Has to be set before frames are stepped, because the condition dereferences the pointer
    // whenever it is evaluated.
    w.flag = &open;
    w.StartRoutine(w.Run());
    Frames(3);
    EXPECT_EQ(w.passed, 0);
    open = true;
    Frames(1);
    EXPECT_EQ(w.passed, 1);
}

struct DelayCase
{
    float timeScale;
    int frames; // of 10 ms
    int expectedCalls;
};

class DelayedCallTest : public RoutineTest, public ::testing::WithParamInterface<DelayCase>
{
};

TEST_P(DelayedCallTest, InvokeRunsOnScaledTime)
{
    const DelayCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    int calls = 0;
    host.Invoke("Ring", 0.2f, [&] { ++calls; });
    Frames(c.frames);
    EXPECT_EQ(calls, c.expectedCalls);
}

// The delay of 0.2 s is 20 frames at scale 1 and 200 frames at scale 0.1, so the pairs 19/21 and
// 190/210 test both sides of the moment it is due.
INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallTest,
                         ::testing::Values(DelayCase{1, 19, 0}, DelayCase{1, 21, 1}, DelayCase{0.1f, 190, 0},
                                           DelayCase{0.1f, 210, 1}, DelayCase{0, 1000, 0}));

TEST_F(RoutineTest, InvokeByNameCanBeCancelledAndRepeats)
{
    int a = 0, b = 0;
    host.Invoke("A", 0.05f, [&] { ++a; });
    host.InvokeRepeating("B", 0.05f, 0.1f, [&] { ++b; });
    EXPECT_TRUE(host.IsInvoking("A"));
    host.CancelInvoke("A");
    EXPECT_FALSE(host.IsInvoking("A"));
    // Without a name the question covers any pending call, and B is still due.
    EXPECT_TRUE(host.IsInvoking());
    Frames(36); // 0.36 s: B at 0.05, 0.15, 0.25, 0.35
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    host.GetObject().SetActive(false);
    // Deactivating the object drops the repeating call too, without a CancelInvoke.
    EXPECT_FALSE(host.IsInvoking());
}

} // namespace
