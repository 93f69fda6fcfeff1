// The aiming aids, driven directly as the controller drives them.
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/control/ControlFixture.h"
#include "game/framework/IGameEventListener.h"
#include "game/framework/TutorialEvent.h"

namespace control_test
{
namespace
{

using Group = game::DragPowerDisplay::Group;

class DragPowerDisplayTest : public ControlFixture
{
protected:
    // Adds one passenger per position, in the order given. They stay in the scene when the
    // returned group goes, so later groups in a test are measured from their own members only.
    Group At(const std::vector<Vector3>& positions)
    {
        Group g;
        for (const Vector3& p : positions)
            g.emplace_back(&AddPassenger(p));
        return g;
    }
    engine::LineRenderer& Line() { return *display->lineRenderer; }
    // Measures the group and starts an aim with it.
    void StartAim(const Group& g)
    {
        // Measuring has to come first, because enabling takes the line's width and place from the
        // last measurement.
        display->SetDragEffectPositionAndSize(g);
        display->EnableDragEffect();
    }
};

// Counts how often an event was raised, so that a test can tell no call from one call.
struct CountingListener final : game::IGameEventListener
{
    void OnEventRaised() override { ++raised; }
    int raised = 0;
};

TEST_F(DragPowerDisplayTest, LineStartWidthFollowsTheGroupsSpreadAlongX)
{
    EXPECT_EQ(Line().StartWidth(), display->startWidth) << "until the first aim";
    display->EnableDragEffect();
    // Enabling without a measurement gives width 1, which none of the measured cases below can
    // give.
    EXPECT_EQ(Line().StartWidth(), 1) << "an unmeasured group";
    struct Case
    {
        std::vector<Vector3> members;
        float startWidth;
    };
    // The expected width is the spread in X, held between 2 and 8, plus 0.5. A spread of 3 gives
    // 3.5, and a spread of 10 becomes 8 and gives 8.5. The last case, from -2 to 6, lies exactly
    // on the upper limit.
    const Case cases[] = {
        {{{0, 0, 36}}, 2.5f},                          // one member: no spread, clamped up to 2
        {{{-1, 0, 36}, {1, 0, 40}}, 2.5f},             // spread 2
        {{{0, 0, 36}, {3, 0, 36}, {1, 0, 44}}, 3.5f},  // spread 3; depth does not count
        {{{-5, 0, 36}, {5, 0, 38}}, 8.5f},             // spread 10, clamped down to 8
        {{{-2, 0, 36}, {2, 0, 36}, {6, 0, 36}}, 8.5f}, // spread 8
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "members " << c.members.size() << ", width " << c.startWidth);
        const Group g = At(c.members);
        StartAim(g);
        EXPECT_FLOAT_EQ(Line().StartWidth(), c.startWidth);
        EXPECT_FLOAT_EQ(Line().EndWidth(), 0.1f);
    }
}

TEST_F(DragPowerDisplayTest, AnAimStartsAsAZeroLengthLineAtTheGroupsCentre)
{
    // Switched on by hand, so that the check below shows the aim hiding it.
    display->dragRangeObject->SetActive(true);
    const Group g = At({{-2, 0, 36}, {4, 0, 42}});
    StartAim(g);
    // The mean of -2 and 4 is 1 and that of 36 and 42 is 39. The height is 1 although both members
    // stand at 0.
    const Vector3 start{1, 1, 39};
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    EXPECT_TRUE(Line().Enabled());
    EXPECT_EQ(Line().GetPosition(0), start);
    EXPECT_EQ(Line().GetPosition(1), start);
    EXPECT_EQ(Line().StartColor(), display->startColor);
    EXPECT_EQ(Line().EndColor(), display->startColor);
    EXPECT_TRUE(display->trajectory->GetObject().ActiveSelf());
    EXPECT_EQ(display->trajectory->Position(), start);
    EXPECT_FALSE(display->dragRangeObject->ActiveSelf());

    display->UpdateTrajectory(Vector3(1, 0, 1).Normalized());
    EXPECT_EQ(display->trajectory->Forward(), Vector3(1, 0, 1).Normalized());
    display->DisableDragEffect();
    EXPECT_FALSE(Line().Enabled());
    EXPECT_FALSE(display->trajectory->GetObject().ActiveSelf());
}

TEST_F(DragPowerDisplayTest, TheLineEndStopsAtItsStartAlongZAndTakesTheGradientColour)
{
    StartAim(At({{0, 0, 36}}));
    // The line starts at Z 36, so an end at 50 is cut back to 36 while X and Y pass through
    // unchanged.
    display->UpdateArrowSize({2, 20, 50}, 1);
    EXPECT_EQ(Line().GetPosition(1), Vector3(2, 20, 36)) << "never beyond the start along +Z";
    EXPECT_EQ(Line().StartColor(), display->gradient.Evaluate(display->modifier));
    // An end at Z 15 lies before the start and is kept as it is. Half the strength reads the
    // gradient at half of the modifier.
    display->UpdateArrowSize({-3, 20, 15}, 0.5f);
    EXPECT_EQ(Line().GetPosition(1), Vector3(-3, 20, 15));
    EXPECT_EQ(Line().EndColor(), display->gradient.Evaluate(display->modifier * 0.5f));
    // With a gradient of one colour the two checks above would hold for any strength, so this
    // makes sure that they mean something.
    EXPECT_NE(display->gradient.Evaluate(display->modifier), display->gradient.Evaluate(0))
        << "the content's gradient changes";
}

TEST_F(DragPowerDisplayTest, TheDragSoundPlaysOnceAnAimDropsBelowTheGroupsCentre)
{
    const Group g = At({{0, 0, 36}});
    StartAim(g);
    display->UpdateArrowSize({0, 20, 37}, 0.2f);
    // Exactly on the centre does not count as below it.
    display->UpdateArrowSize({0, 20, 36}, 0.2f);
    EXPECT_EQ(DragSounds(), 0) << "not below the centre yet";
    display->UpdateArrowSize({0, 20, 30}, 0.5f);
    // Going back above the centre does not arm the sound again. Only a new aim does, so the next
    // drop to 20 stays silent.
    display->UpdateArrowSize({0, 20, 40}, 0.5f);
    display->UpdateArrowSize({0, 20, 20}, 0.9f);
    EXPECT_EQ(DragSounds(), 1) << "below it several times in one aim";
    StartAim(g);
    display->UpdateArrowSize({0, 20, 30}, 0.5f);
    EXPECT_EQ(DragSounds(), 2) << "the next aim plays it again";
}

TEST_F(DragPowerDisplayTest, TheDragRangeSitsAtHeightOneAndTellsTheTutorial)
{
    display->ShowDragRange({3, 7, 40});
    EXPECT_TRUE(display->dragRangeObject->ActiveSelf());
    // The height passed in, 7, is replaced by 1, while X and Z are kept.
    EXPECT_EQ(display->dragRangeObject->GetTransform().Position(), Vector3(3, 1, 40));
    display->HideDragRange();
    EXPECT_FALSE(display->dragRangeObject->ActiveSelf());

    game::TutorialEvent drag;
    CountingListener listener;
    // The listener is on the event from here on, but the display has no event yet, so its first
    // call below raises nothing.
    drag.AddListener(&listener);
    display->ShowDragRange({0, 0, 36});
    EXPECT_EQ(listener.raised, 0) << "no channel set";
    display->m_DragEvent.Reset(&drag);
    display->ShowDragRange({0, -2, 36});
    EXPECT_EQ(listener.raised, 1);
    // The listener is destroyed before the event, being declared after it, so it is taken off
    // while both still exist.
    drag.RemoveListener(&listener);
}

TEST_F(DragPowerDisplayTest, TheCentreIsTheMeanPositionAndAnEmptyGroupHasNone)
{
    // Each axis has its own mean: X is (-2 + 4 + 1) / 3 = 1, Y is 3 / 3 = 1 and Z is 108 / 3 = 36.
    EXPECT_EQ(display->CalculateCenterPosition(At({{-2, 0, 30}, {4, 0, 36}, {1, 3, 42}})), Vector3(1, 1, 36));
    // Measuring nobody leaves the display at the origin rather than at 0 / 0.
    const Group none;
    EXPECT_EQ(display->CalculateCenterPosition(none), Vector3::Zero());
    display->SetDragEffectPositionAndSize(none);
    EXPECT_EQ(display->arrowDisplayPosition, Vector3::Zero());
    // Nobody has no spread, and that is raised to the lower limit of 2 just as for a single
    // member.
    EXPECT_EQ(display->lineWidth, 2);
}

} // namespace
} // namespace control_test
