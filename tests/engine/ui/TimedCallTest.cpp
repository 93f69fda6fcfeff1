/*
 * Steps a Runtime at a fixed 1/60 s and counts how often a TimedCall fires. The timer's call list
 * reaches Counter::Hit by name through a Registry, so FireCount() and the hits must agree.
 * Enabling the timer starts its count from zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/ui/TimedCall.h"

namespace
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;

class Counter : public Component
{
public:
    int hits = 0;
    void Hit() { ++hits; }
};

struct TimedCase
{
    const char* name;
    float delay;
    bool repeat;
    // Seconds between firings; it has no effect on the cases that do not repeat.
    float interval;
    bool unscaled;
    float timeScale;
    int frames;
    int fires;
};

class TimedCallTest : public ::testing::TestWithParam<TimedCase>
{
protected:
    TimedCallTest()
    {
        // Registered before the call is added below, because Add is given the name "Hit" and this
        // registry to look it up in.
        registry.Component<Counter>("Counter").Method("Hit", &Counter::Hit);
        SceneObject* o = SceneObject::Create("Timer");
        counter = &o->AddComponent<Counter>();
        timer = &o->AddComponent<TimedCall>();
        EXPECT_TRUE(timer->Calls().Add(*counter, "Hit", {}, &registry));
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            rt.Step(k_Dt);
    }

    // Declared before rt, so it is destroyed after the runtime and outlives the calls that were
    // set up with it.
    Registry registry;
    Runtime rt;
    Counter* counter = nullptr;
    TimedCall* timer = nullptr;
};

TEST_P(TimedCallTest, FiresAfterTheDelayThenEveryInterval)
{
    const TimedCase& c = GetParam();
    timer->SetDelay(c.delay);
    timer->SetRepeat(c.repeat);
    timer->SetInterval(c.interval);
    timer->SetUnscaledTime(c.unscaled);
    Time::SetTimeScale(c.timeScale);
    // The timer has been enabled since the fixture added it, so it is switched off and on to start
    // with the settings above.
    timer->SetEnabled(false); // counting starts at the next enable
    timer->SetEnabled(true);
    Run(c.frames);
    EXPECT_EQ(timer->FireCount(), c.fires);
    EXPECT_EQ(counter->hits, c.fires) << "each firing runs the calls";
}

// 70 frames are about 1.17 s. With delay 0.5 and interval 0.25 the timer fires at 0.5, 0.75 and
// 1.0, so 3 times; at half speed only 0.58 s pass and it fires once. Paused but unscaled, it fires
// at 0.1, 0.6 and 1.1. The frame counts stay clear of the firing times, so rounding cannot change
// a result.
INSTANTIATE_TEST_SUITE_P(
    Timings, TimedCallTest,
    ::testing::Values(TimedCase{"NotYet", 0.5f, false, 1, false, 1, 25, 0},
                      TimedCase{"OnceAfterTheDelay", 0.5f, false, 1, false, 1, 70, 1},
                      TimedCase{"NoDelayFiresInTheFirstFrame", 0, false, 1, false, 1, 1, 1},
                      TimedCase{"RepeatsEveryInterval", 0.5f, true, 0.25f, false, 1, 70, 3},
                      TimedCase{"HalfSpeedHalfTheRepeats", 0.5f, true, 0.25f, false, 0.5f, 70, 1},
                      TimedCase{"PausedScaledTimeWaits", 0.1f, true, 0.1f, false, 0, 70, 0},
                      TimedCase{"PausedUnscaledTimeGoesOn", 0.1f, true, 0.5f, true, 0, 70, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedCallTest, EnablingAgainStartsTheCountAgain)
{
    timer->SetDelay(0.5f);
    Run(20);
    timer->SetEnabled(false);
    Run(40);
    EXPECT_EQ(counter->hits, 0) << "a disabled timer does not count";
    timer->SetEnabled(true);
    // The delay is 30 frames. Carrying over the first 20 would make 40 here and fire; counted from
    // the enable it takes the next run to get past 30.
    Run(20);
    EXPECT_EQ(counter->hits, 0) << "the first 20 frames do not carry over";
    Run(20);
    EXPECT_EQ(counter->hits, 1);
}

} // namespace
