// Presses that land on the UI belong to it for the whole gesture: the player's hand in the station
// never sees them, and a gesture the station owns never clicks a button.
#include <string>
#include <vector>

#include "engine/ui/UiModule.h"
#include "game/control/ControlFixture.h"
#include "game/control/ThrowTally.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

using namespace control_test;
using game::GameState;

namespace
{

// Adds the station UI to the control scene with the HUD on screen. Tests aim at buttons by pixel,
// so a press has to find its target the way a finger would.
class UiGestureTest : public ControlFixture
{
protected:
    UiGestureTest()
    {
        SceneObject::Instantiate(Template("templates/ui/station_ui.json"));
        ui = game::UIManager::Instance();
        ui->GetView<game::HUD>()->Show();
        Frames(1);
    }
    Vector2 ButtonPixel(const std::string& name) const
    {
        // Matches the end of the path, and the first hit wins: for "HUD/Pause Button" (16
        // characters) and "Pause Button" (12) the compare starts at 4. The size check comes first
        // because the unsigned subtraction would wrap for a shorter path.
        for (const auto& b : engine::UiModule::Current().VisibleInteractables())
            if (b.path.size() >= name.size() &&
                b.path.compare(b.path.size() - name.size(), name.size(), name) == 0)
                return b.screenRect.Center();
        // Records the failure without ending the test, so the caller carries on with a default
        // position.
        ADD_FAILURE() << "no visible button " << name;
        return {};
    }
    std::vector<CharacterStateMachine*> Group()
    {
        return {&AddPassenger({-1, 0, 40}), &AddPassenger({0, 0, 40}), &AddPassenger({1, 0, 40})};
    }
    bool Paused() const { return ui->GetView<game::PauseMenu>()->IsShown(); }
    game::UIManager* ui = nullptr;
};

TEST_F(UiGestureTest, PressingPauseWhileAGroupWaitsKeepsTheGroupAndPauses)
{
    const auto group = Group();
    GatherAndLift(group);
    // Stops here if the lift failed; the later check that the state is still Throwing would prove
    // nothing.
    ASSERT_EQ(controller->gameState, GameState::Throwing);
    const Vector2 pause = ButtonPixel("Pause Button");
    Press(pause);
    Release(pause);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(controller->gameState, GameState::Throwing);
    EXPECT_EQ(controller->CollectedObjects.size(), group.size());
    for (auto* p : group)
        EXPECT_TRUE(p->IsGrabbed());
}

TEST_F(UiGestureTest, APressOnThePauseScreenStartsNoAimAndContinueResumes)
{
    const auto group = Group();
    GatherAndLift(group);
    const Vector2 pause = ButtonPixel("Pause Button");
    Press(pause);
    Release(pause);
    // On the dimmed blocker, right where a thumb would aim.
    Press(ThrowAreaPixel());
    SweepTo(ThrowAreaPixel() + Vector2{0, -120});
    Release(engine::InputModule::Current().Position());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(game::ThrowTally::Current().Throws(), 0);
    EXPECT_EQ(controller->gameState, GameState::Throwing);
    // Can be looked up only now: ButtonPixel sees visible buttons alone, and this one belongs to
    // the open pause screen.
    const Vector2 cont = ButtonPixel("Continue Button");
    Press(cont);
    Release(cont);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(controller->CollectedObjects.size(), group.size());
}

TEST_F(UiGestureTest, ASweepFromThePlatformThatEndsOnAButtonDoesNotClickIt)
{
    const auto group = Group();
    SweepOver(group);
    // No release comes before this, so the gesture that began over the passengers is still held
    // when it reaches the button.
    SweepTo(ButtonPixel("Pause Button"));
    Release(ButtonPixel("Pause Button"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(controller->CollectedObjects.size(), group.size());
}

} // namespace
