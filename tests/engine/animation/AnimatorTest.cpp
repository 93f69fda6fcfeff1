/*
 * Checks how Animator picks a pose from flags, triggers and a default, and how its phase moves
 * with time. Tests set inputs, step the Runtime and then read the pose, since the inputs take
 * effect during a step and not when they are set. A matching trigger overrides the flags for its
 * duration, after which the flags, or failing them the default, decide again. The later tests
 * replace the rule tables and check disabling and destruction.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test
{
protected:
    // The animator lives on an object in rt's active scene, so rt has to be declared first, and
    // the reference is good only until that object is destroyed.
    AnimatorTest() : animator(rt.Scenes().GetActiveScene().CreateObject("body")->AddComponent<Animator>()) {}

    void Run(float seconds)
    {
        // Rounds to whole frames: 1.3 seconds is 78 steps and 0.3 seconds is 18.
        const int frames = static_cast<int>(seconds / k_Dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            rt.Step(k_Dt);
    }

    Runtime rt;
    Animator& animator;
};

// One row of the table below: the flags set together before a single step, and the pose that step
// should give.
struct FlagCase
{
    std::vector<const char*> flags;
    AnimatorPose expected;
};

// Joins the fixture with the parameter interface, so each row runs with a fresh Runtime and
// Animator and no flags left from another row.
class AnimatorFlagTest : public AnimatorTest, public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(AnimatorFlagTest, FlagsChooseThePose)
{
    for (const char* f : GetParam().flags)
        animator.SetBool(f, true);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), GetParam().expected);
}

// No flags, or one without a rule, gives the default Idle. When two are set, Run wins over Walk
// and Walk over Idle.
INSTANTIATE_TEST_SUITE_P(Flags, AnimatorFlagTest,
                         ::testing::Values(FlagCase{{}, AnimatorPose::Idle},
                                           FlagCase{{"Idle"}, AnimatorPose::Idle},
                                           FlagCase{{"Walk"}, AnimatorPose::Walk},
                                           FlagCase{{"Run"}, AnimatorPose::Run},
                                           FlagCase{{"Walk", "Run"}, AnimatorPose::Run},
                                           FlagCase{{"Idle", "Walk"}, AnimatorPose::Walk},
                                           FlagCase{{"Unknown"}, AnimatorPose::Idle}));

TEST_F(AnimatorTest, ClearingAFlagFallsBackToTheNextRow)
{
    animator.SetBool("Run", true);
    animator.SetBool("Walk", true);
    rt.Step(k_Dt);
    // Walk was set all along, so it takes over without being set again. A name that was never set
    // reads as false.
    animator.SetBool("Run", false);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.GetBool("Never"));
}

TEST_F(AnimatorTest, CheerPlaysForItsDurationThenReturnsToTheFlags)
{
    animator.SetBool("Walk", true);
    Run(0.5f);
    animator.SetTrigger("Cheer");
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer);
    EXPECT_FALSE(animator.IsTriggerSet("Cheer")); // consumed
    // With the step above this makes 79 frames, about 1.32 seconds, and the cheer is still on. The
    // next 18 frames bring it to about 1.62 seconds, when it must be over.
    Run(1.3f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer);
    Run(0.3f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);

    // Flags changed during a cheer take effect when it ends.
    animator.SetTrigger("Cheer");
    rt.Step(k_Dt);
    animator.SetBool("Walk", false);
    animator.SetBool("Run", true);
    Run(1.0f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer);
    // The same bounds apply: 61 frames, about 1.02 seconds, are inside the cheer and 97 are past
    // it. Run shows, not Walk, because the flags are read when the cheer ends.
    Run(0.6f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Run);
}

TEST_F(AnimatorTest, TriggerWithoutARowStaysSetUntilReset)
{
    animator.SetTrigger("Wave");
    Run(0.5f);
    // A step consumes a trigger only if a rule matches it; this one has none and stays pending.
    EXPECT_TRUE(animator.IsTriggerSet("Wave"));
    EXPECT_EQ(animator.Pose(), AnimatorPose::Idle);
    animator.ResetTrigger("Wave");
    EXPECT_FALSE(animator.IsTriggerSet("Wave"));
    animator.SetTrigger("Cheer");
    // Reset before any step has seen it, so the cheer never starts.
    animator.ResetTrigger("Cheer");
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Idle);
}

TEST_F(AnimatorTest, PhaseAdvancesWithScaledTimeAndSpeed)
{
    struct Case
    {
        float speed;
        float timeScale;
    };
    // With a 4 second cycle, one second should move the phase by speed times time scale over 4:
    // 0.25, 0.5, 0.125 and 0.0125.
    const Case cases[] = {{1, 1}, {2, 1}, {1, 0.5f}, {0.5f, 0.1f}};
    animator.SetCycleSeconds(AnimatorPose::Walk, 4.0f);
    for (const Case& c : cases)
    {
        animator.SetBool("Walk", false);
        rt.Step(k_Dt); // back to idle, so the walk below starts at phase 0
        animator.SetBool("Walk", true);
        animator.SetSpeed(c.speed);
        Time::SetTimeScale(c.timeScale);
        rt.Step(k_Dt);
        ASSERT_EQ(animator.Pose(), AnimatorPose::Walk);
        // The step that switches to the walk leaves the phase at 0, so the whole second that
        // follows counts towards the expected value.
        EXPECT_EQ(animator.Phase(), 0.0f);
        Run(1.0f);
        EXPECT_NEAR(animator.Phase(), 1.0f * c.speed * c.timeScale / 4.0f, 1e-3f)
            << c.speed << " " << c.timeScale;
        // The scale is set through a static call and not on the animator, so it is put back before
        // the next case steps to idle.
        Time::SetTimeScale(1);
    }
}

TEST_F(AnimatorTest, PhaseWrapsWithinTheUnitRange)
{
    animator.SetBool("Run", true);
    float previous = 0;
    int wraps = 0;
    for (int i = 0; i < 600; ++i)
    {
        rt.Step(k_Dt);
        EXPECT_GE(animator.Phase(), 0.0f);
        EXPECT_LT(animator.Phase(), 1.0f);
        // The phase grows until it wraps, so a value below the previous one marks a new cycle.
        if (animator.Phase() < previous) ++wraps;
        previous = animator.Phase();
    }
    // 600 steps are 10 seconds, hence 10 divided by the cycle length; the tolerance of one allows
    // for a cycle cut off at the end.
    EXPECT_NEAR(wraps, 10.0f / animator.CycleSeconds(AnimatorPose::Run), 1.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose)
{
    animator.SetBool("Walk", true);
    Run(0.3f);
    const float phase = animator.Phase();
    animator.SetEnabled(false);
    // Inputs are still recorded while the animator is disabled, but neither the pose nor the phase
    // may move until it is enabled again.
    animator.SetBool("Run", true);
    animator.SetTrigger("Cheer");
    Run(1.0f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);
    // Compared exactly, since a disabled animator should not advance at all.
    EXPECT_EQ(animator.Phase(), phase);
    animator.SetEnabled(true);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer); // the trigger waited for it
}

TEST_F(AnimatorTest, TablesAreData)
{
    // Both calls replace a whole table, so Run is no longer a flag rule here and Cheer no longer a
    // trigger.
    animator.SetPoseRules({{"Dance", AnimatorPose::Cheer}, {"Walk", AnimatorPose::Walk}});
    animator.SetTriggerRules({{"Hop", AnimatorPose::Run, 0.5f}});
    animator.SetDefaultPose(AnimatorPose::Walk);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);
    animator.SetBool("Dance", true);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer);
    animator.SetBool("Dance", false);
    animator.SetTrigger("Hop");
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Run);
    // This outlasts the 0.5 second Hop. Dance is cleared by then, so the default, Walk, shows.
    Run(0.6f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);
    animator.SetTrigger("Cheer"); // no longer a row: nothing happens
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk);
}

// The pose is worked out again only when something it depends on changed: every such change made
// while the animator runs shows at the next step.
TEST_F(AnimatorTest, ChangesWhileRunningShowAtTheNextStep)
{
    // Settles the pose first, so each change below meets an animator that has already worked one
    // out.
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Idle);
    animator.SetDefaultPose(AnimatorPose::Walk);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk) << "a new default";
    animator.SetBool("Dance", true);
    animator.SetPoseRules({{"Dance", AnimatorPose::Run}});
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Run) << "a new flag table";
    animator.SetTrigger("Hop");
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Run) << "a trigger without a row";
    // Hop was set before this row existed and is not set again, so the cheer shows that a pending
    // trigger is matched against the new table.
    animator.SetTriggerRules({{"Hop", AnimatorPose::Cheer, 0.5f}});
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Cheer) << "the trigger waited for its row";
    Run(0.6f);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Run);
    // With no flag left the pose is the default set earlier in this test, Walk, not the initial
    // Idle.
    animator.SetBool("Dance", false);
    rt.Step(k_Dt);
    EXPECT_EQ(animator.Pose(), AnimatorPose::Walk) << "a cleared flag";
}

TEST_F(AnimatorTest, DisabledOrDestroyedAnimatorsLeaveTheSystem)
{
    // The fixture's animator is the only one in the scene, so the count moves between 1 and 0 as
    // its object is switched off and on.
    AnimationSystem& system = AnimationSystem::Current();
    EXPECT_EQ(system.AnimatorCount(), 1u);
    animator.GetObject().SetActive(false);
    EXPECT_EQ(system.AnimatorCount(), 0u);
    animator.GetObject().SetActive(true);
    EXPECT_EQ(system.AnimatorCount(), 1u);
    // The animator reference must not be used after this. The last Run checks that the system
    // keeps stepping with nothing registered.
    SceneObject::Destroy(&animator.GetObject());
    rt.Step(k_Dt);
    EXPECT_EQ(system.AnimatorCount(), 0u);
    Run(0.2f);
}

} // namespace
