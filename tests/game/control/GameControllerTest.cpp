// Gathering, dropping, aiming and throwing through the real pointer path.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/control/ControlFixture.h"
#include "game/control/ThrowTally.h"

namespace control_test
{
namespace
{

using game::GameState;

// Drives the controller with presses, moves and releases instead of calling it, then reads its
// state, its group and the passengers. A throw takes two gestures: a sweep that gathers and is
// lifted, then a press on the throw area that is released.
class GameControllerTest : public ControlFixture
{
protected:
    // Three passengers apart from each other in the middle of the platform.
    std::vector<CharacterStateMachine*> ThreePassengers()
    {
        // The order matters: tests that sweep over this list expect the group to hold the
        // passengers in the same order.
        return {&AddPassenger({-3, 0, 36}), &AddPassenger({0, 0, 39}), &AddPassenger({3, 0, 36})};
    }
    // The place member n should have next to the grabber, with n counted from 1. The distance
    // grows with the square root of n, so member 4 sits twice as far out as member 1. Radius
    // serves as the angle in radians between one member and the next.
    Vector3 SpiralSlot(int n) const
    {
        const float r = controller->DistanceFactor * std::sqrt(static_cast<float>(n));
        const float a = controller->Radius * static_cast<float>(n);
        return {r * std::cos(a), 0, r * std::sin(a)};
    }
    std::size_t GroupSize() const { return controller->CollectedObjects.size(); }
    // Starts an aim on the throw area and pulls the pointer by `pull` pixels.
    void AimBy(const Vector2& pull)
    {
        // The pointer is still down when this returns, so a test can look at the aim before it
        // releases.
        Press(ThrowAreaPixel());
        Move(ThrowAreaPixel() + pull);
    }
};

TEST_F(GameControllerTest, SweptPassengersJoinOnceEachOnAGrowingSpiral)
{
    const auto group = ThreePassengers();
    SweepOver(group);
    ASSERT_EQ(GroupSize(), 3u);
    for (int n = 1; n <= 3; ++n)
    {
        const CharacterStateMachine& member = *controller->CollectedObjects[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(&member, group[static_cast<std::size_t>(n - 1)]) << "in order of collection";
        // Members hang under the grabber, which is why their slots are compared as local
        // positions.
        EXPECT_EQ(member.GetTransform().Parent(), controller->grabber.Get());
        EXPECT_EQ(member.GetTransform().LocalPosition(), SpiralSlot(n)) << "member " << n;
        EXPECT_TRUE(member.IsGrabbed());
    }
    // Back over the first one (now carried next to the finger) and around again.
    SweepTo(BodyPixel(*group[0]));
    SweepTo(BodyPixel(*group[2]));
    // Sweeping over members again neither adds them twice nor moves them to a new slot.
    EXPECT_EQ(GroupSize(), 3u);
    EXPECT_EQ(controller->CollectedObjects[0]->GetTransform().LocalPosition(), SpiralSlot(1));
    // A fourth one takes the next slot out.
    CharacterStateMachine& late = AddPassenger({6, 0, 33});
    SweepTo(BodyPixel(late));
    ASSERT_EQ(GroupSize(), 4u);
    EXPECT_EQ(late.GetTransform().LocalPosition(), SpiralSlot(4));
}

TEST_F(GameControllerTest, LiftingDecidesBetweenWaitingForAnAimAndNothing)
{
    // Nobody under the sweep: nothing to throw, nothing shown.
    Press(ScreenOf({-8, 0, 44}));
    Move(ScreenOf({-6, 0, 44}));
    Release(ScreenOf({-6, 0, 44}));
    // With an empty group the lift leaves the state at Collecting, so the next press starts
    // another sweep instead of an aim.
    EXPECT_EQ(controller->gameState, GameState::Collecting);
    EXPECT_FALSE(display->dragRangeObject->ActiveSelf());

    const auto group = ThreePassengers();
    GatherAndLift(group);
    EXPECT_EQ(controller->gameState, GameState::Throwing);
    ASSERT_TRUE(display->dragRangeObject->ActiveSelf());
    // The centre is taken from the carried group, after the sweep has moved its members. Only its
    // X and Z are used, as the range has a height of its own.
    const Vector3 centre = display->CalculateCenterPosition(controller->CollectedObjects);
    EXPECT_EQ(display->dragRangeObject->GetTransform().Position(), Vector3(centre.x, 1, centre.z));
}

TEST_F(GameControllerTest, APressOffTheThrowAreaDropsTheGroupWhereItIs)
{
    const auto group = ThreePassengers();
    GatherAndLift(group);
    // World positions are noted while the group still hangs under the grabber. Letting go changes
    // the parent, and the passengers must not jump when it does.
    std::vector<Vector3> where;
    for (auto* p : group)
        where.push_back(p->GetTransform().Position());
    Press(OffThrowAreaPixel());
    // The press alone already drops the group, so these checks come before the release.
    EXPECT_EQ(controller->gameState, GameState::Collecting);
    EXPECT_EQ(GroupSize(), 0u);
    EXPECT_FALSE(display->dragRangeObject->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    for (std::size_t i = 0; i < group.size(); ++i)
    {
        EXPECT_FALSE(group[i]->IsGrabbed());
        EXPECT_EQ(group[i]->GetTransform().Parent(), nullptr);
        EXPECT_EQ(group[i]->GetTransform().Position(), where[i]);
    }
    Release(OffThrowAreaPixel());
    EXPECT_EQ(controller->gameState, GameState::Collecting) << "the release of that press throws nothing";
    // A dropped group is no throw, so the tally stays at zero.
    EXPECT_EQ(game::ThrowTally::Current().Throws(), 0);
}

TEST_F(GameControllerTest, ATapOnTheThrowAreaThrowsWithTheDirectionLeftBefore)
{
    // Set by hand because a tap has no movement to take a direction from, so the throw must use
    // this value unchanged.
    controller->forceDirectionToObject = {0.6f, 0.05f, 0.8f};
    auto group = ThreePassengers();
    GatherAndLift(group);
    Press(ThrowAreaPixel());
    Release(ThrowAreaPixel());
    EXPECT_EQ(controller->gameState, GameState::Collecting);
    EXPECT_EQ(GroupSize(), 0u);
    for (auto* p : group)
    {
        EXPECT_TRUE(p->IsThrown());
        EXPECT_EQ(p->m_AppliedForceDirection, Vector3(0.6f, 0.05f, 0.8f));
        EXPECT_EQ(p->m_AppliedForceAmount, 1000);
        EXPECT_TRUE(p->trail->Enabled());
    }
    TakeAway(group);
    // A pulled aim leaves its direction for the next tap.
    CharacterStateMachine& next = AddPassenger({-6, 0, 40});
    GatherAndLift({&next});
    AimBy({-40, -60});
    // Read while the aim is still held, as this is the direction the later tap has to repeat.
    const Vector3 aimed = controller->forceDirectionToObject;
    Release(ThrowAreaPixel() + Vector2{-40, -60});
    TakeAway({&next});
    CharacterStateMachine& last = AddPassenger({6, 0, 40});
    GatherAndLift({&last});
    Press(ThrowAreaPixel());
    Release(ThrowAreaPixel());
    EXPECT_EQ(last.m_AppliedForceDirection, aimed);
    EXPECT_EQ(game::ThrowTally::Current().Throws(), 3);
    // Three throws were made, of three, one and one passengers, which makes five flung.
    EXPECT_EQ(game::ThrowTally::Current().Flung(), 5);
}

TEST_F(GameControllerTest, PullStrengthGrowsWithScreenDistanceUpToOne)
{
    struct Case
    {
        Vector2 pull;
        float strength;
    };
    // The strength is the length of the pull in pixels divided by 100, at most 1. The pull (30,
    // -40) is 50 pixels long and gives 0.5, the same as (0, -50), so the direction plays no part.
    // A pull of 150 is cut to 1.
    const Case cases[] = {
        {{0, -30}, 0.3f}, {{0, -50}, 0.5f}, {{30, -40}, 0.5f}, {{0, -100}, 1}, {{0, -150}, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << ", " << c.pull.y);
        CharacterStateMachine& p = AddPassenger({0, 0, 40});
        GatherAndLift({&p});
        AimBy(c.pull);
        // Has to be read before the release, which sets it back to 0.
        EXPECT_NEAR(controller->dragAmount, c.strength, 1e-4f);
        Release(ThrowAreaPixel() + c.pull);
        EXPECT_EQ(controller->dragAmount, 0) << "the throw resets it";
        TakeAway({&p});
    }
}

TEST_F(GameControllerTest, TheGroupFliesAwayFromThePullAlongTheGround)
{
    GatherAndLift({&AddPassenger({0, 0, 40})});
    const Vector2 start = ThrowAreaPixel(), end = start + Vector2{-50, -80};
    AimBy(end - start);
    const Vector3 a = GroundUnder(start), b = GroundUnder(end);
    // The direction runs from the end of the pull back to its start, between the ground points
    // under the two pixels. Height is dropped before normalising, so X and Z alone have length 1.
    const Vector3 expected = Vector3(a.x - b.x, 0, a.z - b.z).Normalized();
    const Vector3 d = controller->forceDirectionToObject;
    EXPECT_NEAR(d.x, expected.x, 1e-4f);
    EXPECT_NEAR(d.z, expected.z, 1e-4f);
    // The lift is a fixed 0.05 set on top of the ground direction, not a result of the pull.
    EXPECT_EQ(d.y, 0.05f);
    EXPECT_GT(d.z, 0) << "pulling towards the camera sends the group towards the track";
    // Back to where the aim started: no direction at all.
    Move(start);
    // The two ground points are now the same, so the ground part is zero and only the lift
    // remains.
    EXPECT_EQ(controller->forceDirectionToObject, Vector3(0, 0.05f, 0));
}

TEST_F(GameControllerTest, TheGrabberFollowsTheSweepWithinTheZRange)
{
    struct Step
    {
        bool press;
        Vector3 ground;
        // Says which limit applies in a step. Zero can serve as the mark because it lies outside
        // the range.
        float clampedZ; // 0: the grabber sits where the ray hits
    };
    // A press puts the grabber where it lands; sweeping keeps its Z in [27, 60].
    const Step steps[] = {{true, {-4, 0, 25}, 0}, {false, {-3, 0, 26}, 27}, {false, {2, 0, 40}, 0},
                          {false, {3, 0, 58}, 0}, {false, {3, 0, 68}, 60},  {false, {0, 0, 30}, 0},
                          {true, {2, 0, 66}, 0}};
    // The steps build on each other: a move continues the press before it. Sweeping to 26 is held
    // at 27 and to 68 at 60, while the presses at 25 and 66 stay where they land.
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "ground z " << s.ground.z);
        const Vector2 pixel = ScreenOf(s.ground);
        if (s.press)
        {
            // Lifts the pointer where it is, so that the press after it begins a new sweep. No
            // passengers are about, so the lift leaves no group waiting for an aim.
            Release(engine::InputModule::Current().Position());
            Press(pixel);
        }
        else
            Move(pixel);
        // X and Y are compared with the ray's hit in every step, even where Z is limited, so the
        // limit may change nothing else.
        const Vector3 hit = GroundUnder(pixel);
        const Vector3 g = controller->grabber->Position();
        EXPECT_NEAR(g.z, s.clampedZ != 0 ? s.clampedZ : hit.z, 1e-3f);
        EXPECT_NEAR(g.x, hit.x, 1e-3f);
        EXPECT_NEAR(g.y, hit.y, 1e-3f);
    }
    Release(ScreenOf({2, 0, 66}));
}

TEST_F(GameControllerTest, AimingSlowsTheGameAndPlaysTheDragSoundOncePerAim)
{
    for (int aim = 1; aim <= 2; ++aim)
    {
        SCOPED_TRACE(testing::Message() << "aim " << aim);
        // Gives X -2 for the first aim and 2 for the second.
        CharacterStateMachine& p = AddPassenger({static_cast<float>(aim * 4 - 6), 0, 40});
        GatherAndLift({&p});
        // Waiting for an aim runs at full speed. Only the press below slows the game.
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        Press(ThrowAreaPixel());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
        EXPECT_TRUE(display->lineRenderer->Enabled());
        // Five moves pull the pointer 75 pixels in all, with several chances to start the sound.
        for (int i = 1; i <= 5; ++i)
            Move(ThrowAreaPixel() + Vector2{0, -15.0f * static_cast<float>(i)});
        // The count runs on over the whole test, so one sound per aim makes it equal to the aim's
        // number.
        EXPECT_EQ(DragSounds(), aim);
        Release(ThrowAreaPixel() + Vector2{0, -75});
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_FALSE(display->lineRenderer->Enabled());
        EXPECT_FALSE(display->trajectory->GetObject().ActiveSelf());
        TakeAway({&p});
    }
}

} // namespace
} // namespace control_test

namespace control_test
{
namespace
{

// No frame has run here, so whatever is checked must already be in place from creation.
TEST_F(ControlFixture, TheTemplateWiresTheHandBeforeItsFirstFrame)
{
    EXPECT_EQ(game::GameController::Instance(), controller.Get());
    EXPECT_EQ(controller->inputManager.Get(), input.Get());
    EXPECT_EQ(controller->powerDisplay.Get(), display.Get());
    EXPECT_EQ(controller->maincamera.Get(), camera.Get());
    ASSERT_NE(controller->grabber.Get(), nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    // Exactly one handler each: none would leave the hand dead, and a second would handle each
    // press, release or drag twice.
    EXPECT_EQ(input->OnMouseDown.Count(), 1u);
    EXPECT_EQ(input->OnMouseUp.Count(), 1u);
    EXPECT_EQ(input->OnDrag.Count(), 1u);
    EXPECT_EQ(controller->gameState, game::GameState::Collecting);
    // One point for the start of the aim and one for its end.
    EXPECT_EQ(display->lineRenderer->PositionCount(), 2);
    EXPECT_EQ(display->lineRenderer->StartWidth(), display->startWidth);
    EXPECT_EQ(display->lineRenderer->EndWidth(), display->endWidth);
    EXPECT_FALSE(display->dragRangeObject->ActiveSelf());
    EXPECT_FALSE(display->trajectory->GetObject().ActiveSelf());
    EXPECT_FALSE(display->lineRenderer->Enabled());
    // A press low on the platform lands on the throw area, one on the track does not.
    engine::RaycastHit hit;
    // Both casts differ only in the pixel, so the result depends on nothing but where the ray
    // points. The other tests rely on this when they press on or off the throw area.
    EXPECT_TRUE(engine::Physics::Raycast(camera->ScreenPointToRay(ThrowAreaPixel()), 200, 2, hit));
    EXPECT_FALSE(engine::Physics::Raycast(camera->ScreenPointToRay(OffThrowAreaPixel()), 200, 2, hit));
}

} // namespace
} // namespace control_test
