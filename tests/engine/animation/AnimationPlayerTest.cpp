/*
 * Checks the playback clock of AnimationPlayer by stepping a Runtime at sixty frames a second.
 * Tests build players with MakePlayer, advance them with Run and compare the time reached with a
 * value worked out by hand. Sums of many float steps are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;

class AnimationPlayerTest : public ::testing::Test
{
protected:
    // The object is activated last, so a player with autoPlay starts with its clip, length and
    // loop already in place. The scene owns the component, so the reference is good only within
    // the test.
    AnimationPlayer& MakePlayer(float length, bool loop, bool autoPlay = true)
    {
        SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("steps");
        o->SetActive(false); // fields are set before the enable step, as scene data does
        AnimationPlayer& p = o->AddComponent<AnimationPlayer>();
        p.SetClip("EsclatorAnim");
        p.SetClipLength(length);
        p.SetLoop(loop);
        p.SetPlayAutomatically(autoPlay);
        o->SetActive(true);
        return p;
    }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 2.5 seconds gives 150 even if the float quotient
        // falls just short.
        const int frames = static_cast<int>(seconds / k_Dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            rt.Step(k_Dt);
    }

    Runtime rt;
};

TEST_F(AnimationPlayerTest, SpeedScalesPlayback)
{
    for (float speed : {0.5f, 1.0f, 2.0f, 3.2f})
    {
        // Players from earlier rounds stay in the scene and keep running; each round reads only
        // its own.
        AnimationPlayer& p = MakePlayer(4.0f, true);
        p.SetSpeed(speed);
        ASSERT_TRUE(p.IsPlaying("EsclatorAnim"));
        Run(1.0f);
        EXPECT_NEAR(p.Time(), speed * 1.0f, 1e-3f) << speed;
        EXPECT_NEAR(p.NormalizedTime(), speed / 4.0f, 1e-3f) << speed;
    }
}

TEST_F(AnimationPlayerTest, ChangingSpeedMidwayChangesTheRateFromThen)
{
    AnimationPlayer& p = MakePlayer(10.0f, true);
    p.SetSpeed(2);
    Run(1.0f);
    p.SetSpeed(p.Speed() * 4.0f / 2.0f); // the riding speed went from 2 to 4
    Run(1.0f);
    // One second at 2 and one at 4 make 6; applying the new speed to the time already played would
    // give 8.
    EXPECT_NEAR(p.Time(), 2.0f + 4.0f, 1e-3f);
}

TEST_F(AnimationPlayerTest, LoopingWrapsAndOnceStopsAtTheEnd)
{
    AnimationPlayer& looping = MakePlayer(1.0f, true);
    AnimationPlayer& once = MakePlayer(1.0f, false);
    Run(2.5f);
    EXPECT_TRUE(looping.IsPlaying());
    // After 2.5 seconds a one-second loop has made two full passes and half of a third.
    EXPECT_NEAR(looping.NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.NormalizedTime(), 1.0f);
}

TEST_F(AnimationPlayerTest, PlayStopAndDisable)
{
    AnimationPlayer& p = MakePlayer(2.0f, true, false);
    Run(0.5f);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.Time(), 0.0f);
    p.Play("Other");
    EXPECT_TRUE(p.IsPlaying("Other"));
    EXPECT_FALSE(p.IsPlaying("EsclatorAnim"));
    Run(0.5f);
    EXPECT_NEAR(p.Time(), 0.5f, 1e-3f);
    p.SetEnabled(false); // a disabled player holds still
    Run(0.5f);
    EXPECT_NEAR(p.Time(), 0.5f, 1e-3f);
    p.SetEnabled(true);
    // Unlike disabling, which kept the time at 0.5, Stop rewinds to 0, and the run after it shows
    // that playback does not resume by itself.
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.Time(), 0.0f);
    Run(0.5f);
    EXPECT_EQ(p.Time(), 0.0f);
}

} // namespace
