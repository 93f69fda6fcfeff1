// The bot's hand on the menus: it presses a wanted button once it has been in view long enough
// (counted every frame, also while the bot is busy throwing), and the map's button once per level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/MenuPilot.h"
#include "game/level/GameManager.h"
#include "game/ui/UiFixture.h"

namespace
{

class MenuPilotTest : public uitest::UiFixture
{
protected:
    MenuPilotTest() { pilot.lookFrames = 5; }

    // A wanted button in the middle of the screen that counts its clicks.
    engine::Button& Place(const std::string& name, engine::Vector2 at)
    {
        game::HyperCasualButton& b = AddButton(name, views->GetTransform());
        auto* rect = b.GetObject().GetComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({200, 120});
        engine::Button& button = *b.m_Button;
        button.onClick.Add(nullptr, [this, name] { clicks += name + ";"; });
        return button;
    }
    // One frame as the bot sees it: look always, act only when it is free to.
    void Frame(bool free = true)
    {
        pilot.Look();
        if (free) pilot.Act();
        rt.Step(1.0f / 60);
    }
    game::GameManager& NewLevel()
    {
        return engine::SceneObject::Create("Game Manager")->AddComponent<game::GameManager>();
    }

    game::MenuPilot pilot;
    std::string clicks;
};

TEST_F(MenuPilotTest, PressesAWantedButtonOnlyAfterLookingAtItAndFirstInListOrder)
{
    Place("Start Button", {0, 300});
    Place("Next Button", {0, -300});
    Place("Some Other Button", {0, 0});
    Frames(1);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(clicks, "");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(clicks, "Next Button;"); // "Next" comes before "Start" in the wanted list
    EXPECT_EQ(pilot.LastPressed(), "Next Button");
}

TEST_F(MenuPilotTest, TheLookCountsWhileTheBotIsBusySoTheFirstFreeFramePresses)
{
    Place("OK Button", {0, 0});
    Frames(1);
    for (int i = 0; i < 20; ++i)
        Frame(false);
    EXPECT_EQ(clicks, "");
    Frame();
    Frame();
    EXPECT_EQ(clicks, "OK Button;");
}

TEST_F(MenuPilotTest, TheMapButtonIsPressedOncePerLevel)
{
    game::GameManager* level = &NewLevel();
    Place("Notification Button", {0, 0});
    Frames(1);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(clicks, "Notification Button;");

    // The next level gets its look at the map too.
    engine::SceneObject::Destroy(&level->GetObject());
    Frames(1);
    NewLevel();
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(clicks, "Notification Button;Notification Button;");
}

TEST_F(MenuPilotTest, TheMapWaitsWhileAGroupIsHeldButTheLevelCompleteScreenDoesNot)
{
    NewLevel();
    Place("Notification Button", {0, 300});
    Frames(1);
    for (int i = 0; i < 40; ++i)
    {
        pilot.Look();
        pilot.Act(false); // holding a group
        rt.Step(1.0f / 60);
    }
    EXPECT_EQ(clicks, "");
    EXPECT_FALSE(pilot.Seeing()); // the map is no reason to drop a throw

    Place("Next Button", {0, -300});
    Frames(1);
    for (int i = 0; i < 40 && clicks.empty(); ++i)
    {
        pilot.Look();
        EXPECT_TRUE(i < 2 || pilot.Seeing()) << i;
        pilot.Act(false);
        rt.Step(1.0f / 60);
    }
    EXPECT_EQ(clicks, "Next Button;");
}

} // namespace
