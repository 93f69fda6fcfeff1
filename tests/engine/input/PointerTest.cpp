/*
 * Feeds pointer events to the engine's input module and checks, after each stepped frame, what the
 * static Pointer queries report. Events are injected before a Step, and that Step applies as many
 * as one frame can show; the rest stay queued for later frames. The table of sequences covers this
 * spreading, and the single tests below add the order within a frame, events held for a set frame,
 * record and replay, and clearing. A Runtime has to exist before InputModule::Current() is used,
 * and the queries are read only after Step has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/Pointer.h"

namespace
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;
using E = PointerEvent;

struct FrameStep
{
    std::vector<PointerEvent> inject; // queued before the frame runs
    // Given in this order in the table: went down this frame, is down, went up this frame. The
    // frame of a press has both down and held true; the frame of a release has held false already.
    bool down, held, up;
    Vector2 position;
};

struct SequenceCase
{
    const char* name;
    std::vector<FrameStep> frames;
};

class PointerSequenceTest : public ::testing::TestWithParam<SequenceCase>
{
protected:
    // The framework builds a new fixture for each test, so no press or queued event is carried
    // from one case to the next.
    Runtime rt;
};

TEST_P(PointerSequenceTest, EachFrameSeesTheExpectedState)
{
    int frame = 0;
    for (const FrameStep& f : GetParam().frames)
    {
        // Counted before use, so the first frame is 1 in the failure messages.
        ++frame;
        for (const PointerEvent& e : f.inject)
            InputModule::Current().Inject(e);
        rt.Step(k_Dt);
        EXPECT_EQ(Pointer::GetPressDown(), f.down) << "frame " << frame;
        EXPECT_EQ(Pointer::GetPress(), f.held) << "frame " << frame;
        EXPECT_EQ(Pointer::GetPressUp(), f.up) << "frame " << frame;
        EXPECT_EQ(Pointer::Position(), f.position) << "frame " << frame;
    }
}

const Vector2 A{10, 20}, B{30, 40}, C{50, 60};

// A frame shows at most one change between down and up. For the double tap, frame 1 applies the
// press at A, frame 2 the release at A, and frame 3 the press at B along with the move to C, so
// the position is C while the press still reads as new. An up without a press moves the pointer
// but reports no release.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PointerSequenceTest,
    ::testing::Values(
        SequenceCase{"PressHoldRelease",
                     {{{{E::Down, A}}, true, true, false, A},
                      {{}, false, true, false, A},
                      {{{E::Up, A}}, false, false, true, A},
                      {{}, false, false, false, A}}},
        SequenceCase{"DownAndUpInOneFrameAreBothSeen",
                     {{{{E::Down, A}, {E::Up, B}}, true, true, false, A},
                      {{}, false, false, true, B},
                      {{}, false, false, false, B}}},
        SequenceCase{"TapTapInOneFrameSpreadsOverFrames",
                     {{{{E::Down, A}, {E::Up, A}, {E::Down, B}, {E::Move, C}}, true, true, false, A},
                      {{}, false, false, true, A},
                      {{}, true, true, false, C},
                      {{}, false, true, false, C}}},
        SequenceCase{"MovesOnlyMoveTheLastOneWins",
                     {{{{E::Down, A}}, true, true, false, A},
                      {{{E::Move, B}, {E::Move, C}}, false, true, false, C},
                      {{{E::Move, A}, {E::Up, B}}, false, false, true, B}}},
        SequenceCase{"HoverWithoutPressMovesOnly",
                     {{{{E::Move, A}}, false, false, false, A}, {{{E::Up, B}}, false, false, false, B}}},
        SequenceCase{"SecondDownWhileHeldIsAMove",
                     {{{{E::Down, A}}, true, true, false, A},
                      {{{E::Down, B}}, false, true, false, B},
                      {{{E::Up, B}}, false, false, true, B}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

class PointerTest : public ::testing::Test
{
protected:
    Runtime rt;
};

// The per-frame steps of the game read the pointer: the input stage must have run before them.
class PressWatcher : public Component
{
public:
    std::vector<std::int64_t> downFrames;

protected:
    void OnUpdate() override
    {
        // Stores the frame's number rather than a flag, so the test can tell both how often and
        // when the press was seen.
        if (Pointer::GetPressDown()) downFrames.push_back(Time::FrameCount());
    }
};

TEST_F(PointerTest, PerFrameStepsSeeThePressOfTheirFrame)
{
    auto& watcher = rt.Scenes().GetActiveScene().CreateObject("w")->AddComponent<PressWatcher>();
    // An empty frame first, so the press belongs to frame 2 and a count that is one off shows up.
    rt.Step(k_Dt);
    InputModule::Current().Inject(E::Down, A);
    rt.Step(k_Dt);
    // A further frame without events: the press must not be reported a second time.
    rt.Step(k_Dt);
    ASSERT_EQ(watcher.downFrames.size(), 1u);
    EXPECT_EQ(watcher.downFrames[0], 2);
}

TEST_F(PointerTest, EventsForALaterFrameWait)
{
    // The third value is the frame the event is meant for: it stays pending through frames 1 and 2
    // and is applied in frame 3.
    InputModule::Current().Inject({E::Down, A, 3});
    rt.Step(k_Dt);
    rt.Step(k_Dt);
    EXPECT_FALSE(Pointer::GetPress());
    EXPECT_EQ(InputModule::Current().PendingCount(), 1u);
    rt.Step(k_Dt);
    EXPECT_TRUE(Pointer::GetPressDown());
    EXPECT_EQ(InputModule::Current().PendingCount(), 0u);
}

TEST_F(PointerTest, RecordedEventsReplayFrameForFrame)
{
    struct Sample
    {
        bool down, held, up;
        Vector2 position;
        bool operator==(const Sample& o) const
        {
            return down == o.down && held == o.held && up == o.up && position == o.position;
        }
    };
    // Live input arrives in bursts; the record hook notes when each event was applied.
    const std::vector<std::vector<PointerEvent>> bursts = {{{E::Down, A}, {E::Up, A}},
                                                           {},
                                                           {{E::Down, B}},
                                                           {{E::Move, C}, {E::Move, A}},
                                                           {},
                                                           {{E::Up, B}, {E::Down, C}},
                                                           {},
                                                           {{E::Up, A}},
                                                           {}};
    std::vector<PointerEvent> recorded;
    std::vector<Sample> live;
    // The hook runs when an event is applied, not when it is injected, so the recorded frame
    // already includes any wait in the queue.
    InputModule::Current().SetRecordHook([&](const PointerEvent& e) { recorded.push_back(e); });
    for (const auto& burst : bursts)
    {
        for (const PointerEvent& e : burst)
            InputModule::Current().Inject(e);
        rt.Step(k_Dt);
        live.push_back(
            {Pointer::GetPressDown(), Pointer::GetPress(), Pointer::GetPressUp(), Pointer::Position()});
    }
    // Stops here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(recorded.size(), 8u);
    EXPECT_EQ(recorded[1].frame, 2); // the queued release
    EXPECT_EQ(recorded[6].frame, 7); // the press queued behind a release

    // From here on Current() has to mean this second runtime's module, as only this runtime is
    // stepped; its frames count from 1 again, which the recorded numbers rely on.
    Runtime replay;
    for (const PointerEvent& e : recorded)
        InputModule::Current().Inject(e); // all at once, with frames
    for (std::size_t i = 0; i < bursts.size(); ++i)
    {
        replay.Step(k_Dt);
        const Sample s{Pointer::GetPressDown(), Pointer::GetPress(), Pointer::GetPressUp(),
                       Pointer::Position()};
        EXPECT_TRUE(s == live[i]) << "frame " << i + 1;
    }
}

// Clearing ends the press without reporting a release, and the pointer stays at A because the
// queued move to B is dropped before it is applied.
TEST_F(PointerTest, ClearDropsQueuedEventsAndReleases)
{
    InputModule::Current().Inject(E::Down, A);
    rt.Step(k_Dt);
    InputModule::Current().Inject(E::Move, B);
    InputModule::Current().Clear();
    rt.Step(k_Dt);
    EXPECT_FALSE(Pointer::GetPress());
    EXPECT_FALSE(Pointer::GetPressUp());
    EXPECT_EQ(Pointer::Position(), A);
}

} // namespace
