/*
 * Clicks through the main menu, settings, shop, HUD, pause menu and tutorial panel and checks what
 * each one shows, stores or loads. One services object carries the saved data, the audio settings
 * and, for the HUD, the level state; tests set values there and read results back from it. Views
 * and their widgets are built and wired first and MakeManager comes last, because it works over
 * what has been added so far. Clicks take effect at once, and frames are run only where a tween, a
 * delay or a first-frame step has to pass.
 */
#include <string>

#include "UiFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/ui/HUD.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/TutorialPanel.h"

using namespace game;

namespace
{

// The base constructor runs before those of the derived fixtures, so the services exist by the
// time any view is made.
class MenusTest : public uitest::UiFixture
{
protected:
    MenusTest()
    {
        services = engine::SceneObject::Create("Services");
        save = &services->AddComponent<SaveManager>();
        audioManager = &services->AddComponent<AudioManager>();
    }
    engine::SceneObject* services = nullptr;
    SaveManager* save = nullptr;
    AudioManager* audioManager = nullptr;
};

// HUD --------------------------------------------------------------------------------------------

class HudTest : public MenusTest
{
protected:
    HudTest()
    {
        level = &services->AddComponent<GameManager>();
        // The goal that progress is measured against; the progress test changes it for each case.
        level->m_NumberofPassengerToPassLevel = 30;
        hud = &AddView<HUD>("HUD");
        text = &AddLabel("Progress", hud->GetTransform());
        text->SetText("scene text");
        xp = &AddLabel("XP", hud->GetTransform());
        xp->SetText("0");
        bar = &AddImage("Bar", hud->GetTransform());
        // Half full, so that the first progress case, with a target of 0, also has to move the
        // bar.
        bar->SetFillAmount(0.5f);
        hud->m_SatisfyingText.Reset(text);
        hud->m_CurrencyText.Reset(xp);
        hud->m_SatisfyingBar.Reset(bar);
        // Each key is a colour and its position: red for an empty bar, green for a full one.
        hud->m_FillBarColor.colorKeys = {{engine::Color{1, 0, 0, 1}, 0}, {engine::Color{0, 1, 0, 1}, 1}};
        pause = &AddView<PauseMenu>("Pause");
        settings = &AddView<SettingsMenu>("Settings");
        pauseButton = &AddButton("Pause Button", hud->GetTransform());
        settingsButton = &AddButton("Settings Button", hud->GetTransform());
        hud->m_PauseButton.Reset(pauseButton);
        hud->m_SettingButton.Reset(settingsButton);
        ui = &MakeManager();
        // Shown once the buttons are wired and the manager exists, since tests click straight
        // after construction.
        hud->Show();
    }
    GameManager* level = nullptr;
    HUD* hud = nullptr;
    engine::TextLabel* text = nullptr;
    engine::TextLabel* xp = nullptr;
    engine::UiImage* bar = nullptr;
    PauseMenu* pause = nullptr;
    SettingsMenu* settings = nullptr;
    HyperCasualButton* pauseButton = nullptr;
    HyperCasualButton* settingsButton = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(HudTest, ProgressShowsGatheredOverGoalAndEasesTheBar)
{
    struct Case
    {
        float value;
        int goal;
        const char* label;
        float fill;
    };
    // Whole values print without decimals, while 7.5 keeps its own. 45 of 30 would be 1.5: the
    // label shows the true count and the bar stops at 1. A goal of 0 leaves the bar empty in place
    // of a division by zero. No value repeats the one before, so none is skipped, and even the
    // first 0 has to replace the scene text.
    const Case cases[] = {{0, 30, "0/30", 0},
                          {7, 30, "7/30", 7.0f / 30},
                          {7.5f, 30, "7.5/30", 7.5f / 30},
                          {45, 30, "45/30", 1},
                          {3, 0, "3/0", 0}};
    for (const Case& c : cases)
    {
        // Set before the value, because label and ratio are worked out when the value arrives.
        level->m_NumberofPassengerToPassLevel = c.goal;
        hud->SetGameProgressValue(c.value);
        EXPECT_EQ(text->Text(), c.label);
        Frames(40); // the 0.5 s tweens end
        EXPECT_NEAR(bar->FillAmount(), c.fill, 1e-4) << c.label;
    }
}

TEST_F(HudTest, TheSameValueAgainStartsNothing)
{
    hud->SetGameProgressValue(4);
    // Lets the first tween end, or the IsTweening check below could not tell it from a new one.
    Frames(40);
    // A marker that any rewrite of the label would replace.
    text->SetText("untouched");
    hud->SetGameProgressValue(4);
    EXPECT_EQ(text->Text(), "untouched");
    EXPECT_FALSE(engine::Tween::IsTweening(bar));
}

TEST_F(HudTest, XpZeroOnAFreshHudChangesNothingAndOtherValuesAreStored)
{
    Frames(1); // first frame: the stored XP (none yet: 0)
    hud->SetXPValue(0);
    EXPECT_EQ(xp->Text(), "0");
    // Zero equals what the HUD already has, so the store must not even gain the key.
    EXPECT_FALSE(prefs.store->HasKey(std::string(SaveManager::k_Xp)));
    hud->SetXPValue(12);
    EXPECT_EQ(xp->Text(), "12");
    EXPECT_EQ(save->XP(), 12);
}

TEST_F(HudTest, PauseStopsTimeAndOpensThePauseMenuSettingsKeepTheClock)
{
    // Settings come before pause: once pausing has set the time scale to 0, nothing could show
    // that settings leave it at 1.
    Click(*settingsButton);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    Click(*pauseButton);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(HudTest, TheBackKeyPausesInAStation)
{
    // The key goes through the manager and not through a button, yet must end in the same state as
    // a click on pause.
    ui->OnBackKey();
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

// Settings -----------------------------------------------------------------------------------------

class SettingsTest : public MenusTest
{
protected:
    // The main menu and the shop are needed besides settings, because closing a view has to lead
    // back to the one it was opened from.
    SettingsTest()
    {
        menu = &AddView<MainMenu>("Main Menu");
        settings = &AddView<SettingsMenu>("Settings");
        music = &AddToggle("Music", settings->GetTransform());
        sfx = &AddToggle("Sfx", settings->GetTransform());
        close = &AddButton("Close", settings->GetTransform());
        settings->m_EnableMusicToggle.Reset(music);
        settings->m_EnableSfxToggle.Reset(sfx);
        settings->m_CloseButton.Reset(close);
        menuSettings = &AddButton("Settings Button", menu->GetTransform());
        menu->m_SettingsButton.Reset(menuSettings);
        shop = &AddView<ShopView>("Shop");
        shopBack = &AddButton("Back", shop->GetTransform());
        shop->m_Button.Reset(shopBack);
        ui = &MakeManager();
    }
    MainMenu* menu = nullptr;
    SettingsMenu* settings = nullptr;
    engine::Toggle* music = nullptr;
    engine::Toggle* sfx = nullptr;
    HyperCasualButton* close = nullptr;
    HyperCasualButton* menuSettings = nullptr;
    ShopView* shop = nullptr;
    HyperCasualButton* shopBack = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(SettingsTest, OpeningShowsMuteSwitchesAndChangesNoSetting)
{
    // Music and effects get opposite values, so a pair of switches wired crosswise or a switch
    // that is not inverted would both fail.
    audioManager->SetEnableMusic(true);
    audioManager->SetEnableSfx(false);
    settings->Show();
    // The switches mean mute, so enabled music reads as off and disabled effects read as on.
    EXPECT_FALSE(music->IsOn());
    EXPECT_TRUE(sfx->IsOn());
    // Opening sets the switches, and that change must not travel back into the audio settings.
    EXPECT_TRUE(audioManager->EnableMusic());
    EXPECT_FALSE(audioManager->EnableSfx());
}

TEST_F(SettingsTest, MusicSwitchOnMutesAndOffUnmutes)
{
    settings->Show();
    music->SetIsOn(true);
    EXPECT_FALSE(audioManager->EnableMusic());
    music->SetIsOn(false);
    EXPECT_TRUE(audioManager->EnableMusic());
    sfx->SetIsOn(true);
    EXPECT_FALSE(audioManager->EnableSfx());
    settings->Hide();
    music->SetIsOn(true); // hidden menu: not listening
    // Music was last enabled through the switch, so a handler still attached after Hide would have
    // muted it here.
    EXPECT_TRUE(audioManager->EnableMusic());
}

TEST_F(SettingsTest, ClosingSettingsOpenedFromTheMainMenuBringsTheMenuBack)
{
    menu->Show();
    Click(*menuSettings);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(menu->IsShown());
    Click(*close);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(menu->IsShown());
}

TEST_F(SettingsTest, ShopWithoutHistoryStillClosesBackToTheMenu)
{
    // Shown directly and not through the manager, which therefore has no earlier view on record;
    // closing the shop must fall back to the menu.
    menu->Show();
    // Called directly, as this fixture gives the menu no shop button.
    menu->OnShopButtonClick();
    EXPECT_TRUE(shop->IsShown());
    Click(*shopBack);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_TRUE(menu->IsShown());
}

TEST_F(SettingsTest, ShopOpenedOverSettingsGoesBackToSettings)
{
    menu->Show();
    Click(*menuSettings); // settings become the current view
    menu->OnShopButtonClick();
    EXPECT_FALSE(settings->IsShown());
    // Back returns to the view the shop replaced, here settings, and not to the menu beneath it.
    Click(*shopBack);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(shop->IsShown());
}

// Main menu ---------------------------------------------------------------------------------------

class MainMenuTest : public MenusTest
{
protected:
    // A method and not a constructor, because the number of station buttons differs between tests.
    // It may run several times in one test; `menu` and `start` then point to the newest menu.
    void Build(int stationButtons)
    {
        menu = &AddView<MainMenu>("Main Menu");
        start = &AddButton("Start", menu->GetTransform());
        menu->m_StartButton.Reset(start);
        for (int i = 0; i < stationButtons; ++i)
        {
            HyperCasualButton& b = AddButton("Station " + std::to_string(i + 1), menu->GetTransform());
            // All start switched off, so a button found interactable later was switched on by the
            // menu.
            b.SetInteractable(false);
            menu->m_MapButtons.emplace_back(&b);
        }
        rt.Scenes().SetBuildList({"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"});
        // The builders note the load and refuse it, so this scene (and the menu) stays.
        for (const char* name : {"Station 1", "Station 2"})
            rt.Scenes().RegisterScene(name,
                                      [this, name](engine::Scene&, std::string& error)
                                      {
                                          loaded = name;
                                          error = "test";
                                          return false;
                                      });
        MakeManager();
        menu->Show();
        // One frame lets the menu's first-frame work finish before a test looks at the buttons.
        Frames(1);
    }
    std::string LoadedAfter(HyperCasualButton& b)
    {
        // Cleared first, so a click that loads nothing returns an empty string and not the station
        // of an earlier click.
        loaded.clear();
        Click(b);
        Frames(1);
        return loaded;
    }
    std::string loaded;
    MainMenu* menu = nullptr;
    HyperCasualButton* start = nullptr;
};

TEST_F(MainMenuTest, EveryStartButtonLoadsTheStoredStationAndStrayValuesReadAsTheFirst)
{
    struct Case
    {
        int stored;
        const char* scene;
    };
    for (const Case c :
         {Case{2, "Station 2"}, Case{1, "Station 1"}, Case{7, "Station 1"}, Case{-3, "Station 1"}})
    {
        Build(2);
        // Stored after the menu has started, so the click has to read the number afresh. 7 and -3
        // lie on either side of the two stations and both fall back to the first.
        save->SetPlayingStation(c.stored);
        EXPECT_EQ(LoadedAfter(*start), c.scene) << c.stored;
    }
}

TEST_F(MainMenuTest, StationButtonsStartTheSameStationAndOneOfThemIsMarkedCrowded)
{
    Build(3);
    save->SetPlayingStation(2);
    int interactable = 0;
    for (const auto& b : menu->m_MapButtons)
        interactable += b->m_Button->IsInteractable() ? 1 : 0;
    // Which button is chosen is left open; only the count is fixed.
    EXPECT_EQ(interactable, 1);
    for (const auto& b : menu->m_MapButtons)
    {
        // Two of the three are still off. Switching each on before its click shows that the stored
        // station decides the target and not the button's position.
        b->SetInteractable(true);
        EXPECT_EQ(LoadedAfter(*b), "Station 2");
    }
}

TEST_F(MainMenuTest, WithOneStationButtonThatOneIsCrowdedAndWithNoneNothingBreaks)
{
    Build(1);
    EXPECT_TRUE(menu->m_MapButtons[0]->m_Button->IsInteractable());
    // With no buttons there is nothing to choose from, and the menu must still start and show.
    Build(0);
    EXPECT_TRUE(menu->IsShown());
}

// Tutorial panel -----------------------------------------------------------------------------------

TEST_F(MenusTest, TheClosingPanelComesASecondAfterEachAskAndThenStaysUp)
{
    TutorialPanel& panel = AddView<TutorialPanel>("Tutorial");
    engine::SceneObject* end = engine::SceneObject::Create("End", &panel.GetTransform());
    end->SetActive(false);
    panel.EndTutorialPanel.Reset(end);
    MakeManager();
    panel.Show();
    panel.ShowEndTutorialPanel();
    Frames(30);
    // The second ask comes 0.5 s into the wait and must not restart it. At 30 + 25 = 55 frames,
    // 0.92 s, the panel is still off. At 65 frames, 1.08 s after the first ask but only 0.58 s
    // after the second, it is on.
    panel.ShowEndTutorialPanel();
    Frames(25);
    EXPECT_FALSE(end->ActiveSelf());
    Frames(10); // just past a second after the first ask
    EXPECT_TRUE(end->ActiveSelf());
    panel.Hide(); // a late boarding: ignored now
    EXPECT_TRUE(panel.IsShown());
}

} // namespace
