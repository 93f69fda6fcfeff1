// The level-complete screen (scale-in, stars, XP slider, next station) and the station map (the
// crowded station chosen once, handlers per opening, the delayed content, its camera, the station
// change) with the notification button that opens it.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelFixture.h"

using namespace game;

namespace
{

// Builds on LevelFixture's level and its ready-made views. Tests about scene changes call
// RegisterStations and then read `loaded` to learn which station was asked for.
class LevelEndViewsTest : public leveltest::LevelFixture
{
protected:
    // The build list; each station load is noted and refused, so the level under test stays,
    // unless `accept` lets it through.
    void RegisterStations()
    {
        rt.Scenes().SetBuildList({"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"});
        for (const char* name : {"Station 1", "Station 2"})
            rt.Scenes().RegisterScene(name,
                                      [this, name](engine::Scene&, std::string& error)
                                      {
                                          // An accepted load is not noted, so a load used as
                                          // set-up never counts among those a test expects.
                                          if (accept) return true;
                                          // Noted before the refusal, so even a failed load shows
                                          // which station was asked for.
                                          loaded.emplace_back(name);
                                          error = "test";
                                          return false;
                                      });
    }

    // Refused stations in the order asked for. Tests clear it before clicking and compare the
    // whole list, so a doubled load fails as surely as a missing one.
    std::vector<std::string> loaded;
    // Read by the builders at load time through `this`, so a test can flip it after registering
    // them.
    bool accept = false;
};

// Level-complete screen ---------------------------------------------------------------------------

TEST_F(LevelEndViewsTest, TheScreenScalesInFromNothingToItsSceneScaleEvenWhenShownAgainMidway)
{
    MakeLevel(10);
    Frames(1);
    // Away from 1 on x and y, so a scale-in that ended at a fixed full size would fail.
    const engine::Vector3 sceneScale{0.8f, 0.8f, 1};
    engine::Transform& t = complete->GetTransform();
    t.SetLocalScale(sceneScale);
    // The second pass calls Show again midway. If Show took the current scale as its target, the
    // screen would end at that small midway size and not at 0.8.
    for (bool again : {false, true})
    {
        SCOPED_TRACE(again);
        complete->Show();
        EXPECT_EQ(t.LocalScale(), engine::Vector3::Zero());
        if (again)
        {
            Seconds(0.2f);
            complete->Show();
            EXPECT_EQ(t.LocalScale(), engine::Vector3::Zero());
        }
        // At 0.25 s the scale must be under way, and at 0.25 + 0.3 = 0.55 s it must be done. The
        // bounds 0.05 and 0.79 leave the shape of the easing open and only prove that x has left 0
        // and not yet reached 0.8.
        Seconds(0.25f);
        EXPECT_GT(t.LocalScale().x, 0.05f);
        EXPECT_LT(t.LocalScale().x, 0.79f);
        Seconds(0.3f);
        EXPECT_EQ(t.LocalScale(), sceneScale);
        complete->Hide();
    }
}

TEST_F(LevelEndViewsTest, StarsShowTheCountClampedToTheImagesAndTheSameCountIsNotRedone)
{
    MakeLevel(10);
    std::vector<engine::SceneObject*> stars;
    for (int i = 0; i < 3; ++i)
    {
        engine::UiImage& star = AddImage("Star", complete->GetTransform());
        complete->m_Stars.emplace_back(&star);
        stars.push_back(&star.GetObject());
    }
    // Reads each star's own active flag, so the result does not depend on the screen above the
    // stars being shown.
    auto shown = [&stars]
    {
        std::vector<bool> on;
        for (const engine::SceneObject* s : stars)
            on.push_back(s->ActiveSelf());
        return on;
    };
    complete->SetStarCount(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    stars[2]->SetActive(true); // shows whether the next set redoes the display
    complete->SetStarCount(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));

    struct Step
    {
        int count;
        std::vector<bool> shown;
    };
    // Each count differs from the one before, starting from the 2 set above, so none is skipped as
    // a repeat. With three images, -5 lights none and 9 lights all three, yet StarCount still
    // returns the raw -5 and 9: only the display is clamped.
    for (const Step& s : {Step{-5, {false, false, false}}, Step{9, {true, true, true}},
                          Step{1, {true, false, false}}, Step{0, {false, false, false}}})
    {
        complete->SetStarCount(s.count);
        EXPECT_EQ(shown(), s.shown) << s.count;
        EXPECT_EQ(complete->StarCount(), s.count);
    }
}

TEST_F(LevelEndViewsTest, TheXpSliderMovesOnlyForAValueOutsideTheTolerance)
{
    MakeLevel(10);
    engine::SceneObject* o = engine::SceneObject::Create("XP", &complete->GetTransform());
    o->AddComponent<engine::RectTransform>();
    auto& slider = o->AddComponent<engine::Slider>();
    // Leaves room for the largest step, 40.001, and for the marker 99.
    slider.SetMaxValue(100);
    complete->m_XpSlider.Reset(&slider);
    // Put on the slider before each step. If it is still there afterwards, the screen wrote
    // nothing.
    constexpr float k_Untouched = 99;
    struct Step
    {
        float value;
        bool moves; // against the value last taken
    };
    // One millionth of 0.5 is 5e-7 and of 40 is 4e-5.
    for (const Step& s : {Step{0.5f, true}, Step{0.5f + 2e-7f, false}, Step{0.5f + 1e-5f, true},
                          Step{40, true}, Step{40.00002f, false}, Step{40.001f, true}})
    {
        // The marker also proves that the screen compares with the value it last took and not with
        // the slider, because 99 is far from every step. So 0.5 + 2e-7 is dropped, being within
        // 5e-7 of 0.5, and 0.5 + 1e-5 goes through. 40.00002 is 2e-5 from 40, inside 4e-5, and is
        // dropped, while 40.001 is 1e-3 away and is taken.
        slider.SetValue(k_Untouched);
        complete->SetXpValue(s.value);
        EXPECT_FLOAT_EQ(slider.Value(), s.moves ? s.value : k_Untouched) << s.value;
    }
}

TEST_F(LevelEndViewsTest, NextLoadsTheStoredStationOnlyWhileTheScreenIsShown)
{
    RegisterStations();
    MakeLevel(10);
    HyperCasualButton& next = AddButton("Next", complete->GetTransform());
    complete->m_NextButton.Reset(&next);
    Frames(1);
    struct Case
    {
        int stored;
        const char* scene;
    };
    // A stray stored value plays the first station.
    for (const Case& c : {Case{2, "Station 2"}, Case{1, "Station 1"}, Case{7, "Station 1"}})
    {
        SCOPED_TRACE(c.stored);
        // Stored after the level was built and changed on each pass, so a number captured at build
        // time would load the wrong station.
        save->SetPlayingStation(c.stored);
        loaded.clear();
        Click(next);
        EXPECT_TRUE(loaded.empty()) << "hidden, the screen hears nothing";
        complete->Show();
        // One click must give exactly one load. A handler that outlived Hide would show up in the
        // next pass, where the click on the hidden screen expects silence.
        Click(next);
        EXPECT_EQ(loaded, std::vector<std::string>{c.scene});
        complete->Hide();
    }
}

// Station map --------------------------------------------------------------------------------------

class MapTest : public LevelEndViewsTest
{
protected:
    void MakeMapLevel(int stations = 4, int playing = 2)
    {
        // The station count and the playing station are set before MakeLevel, so the map finds
        // both in place when it makes its choice. ReopeningKeepsTheCrowdedStation reads that
        // choice before any opening.
        mapStations = stations;
        save->SetPlayingStation(playing);
        MakeLevel(10);
        Frames(1);
    }
    // Handlers on each station button, then on the close button.
    std::vector<std::size_t> Listeners() const
    {
        // With the default four stations the result has five entries, the close button last.
        std::vector<std::size_t> n;
        for (const auto& b : map->m_StationButton)
            n.push_back(b->ListenerCount());
        n.push_back(map->m_CloseButton->ListenerCount());
        return n;
    }
    bool CameraOn() const { return map->m_Camera->Enabled(); }
    // The part held back by the opening delay. Its active flag is separate from the view's own
    // shown state, so tests can watch one without the other.
    engine::SceneObject& Content() const { return *map->root; }
};

TEST_F(MapTest, WithTheSecondOfFourStationsPlayingTheCrowdedOneIsAnyOfTheOtherThree)
{
    save->SetPlayingStation(2);
    std::array<int, 3> picks{};
    constexpr int k_Maps = 150;
    for (std::uint32_t seed = 1; seed <= k_Maps; ++seed)
    {
        // A fixed seed per map makes the picks repeatable, so the counts checked at the end do not
        // vary from run to run.
        engine::Random::InitState(seed);
        const MapPanel& m = AddMap(4);
        ASSERT_EQ(m.AvailableStation, (std::vector<int>{0, 1, 3}));
        // These two are asserts because the index is used on `picks` just below.
        ASSERT_GE(m.CrowdedStationIndex, 0);
        ASSERT_LT(m.CrowdedStationIndex, 3);
        ++picks[static_cast<std::size_t>(m.CrowdedStationIndex)];
        for (int i = 0; i < 4; ++i)
        {
            const HyperCasualButton& b = *m.m_StationButton[static_cast<std::size_t>(i)];
            const bool crowded = i == m.CrowdedStationIndex;
            EXPECT_EQ(b.m_Button->IsInteractable(), crowded);
            EXPECT_EQ(static_cast<engine::UiImage*>(b.m_Button->TargetGraphic())->GetSprite() ==
                          &crowdedSprite,
                      crowded);
        }
    }
    for (int n : picks)
    {
        // An even draw gives 150 / 3 = 50 picks each. In whole numbers the limits are 50 * 6 / 10
        // = 30 and 50 * 14 / 10 = 70, so 31 to 69 pass.
        EXPECT_GT(n, k_Maps / 3 * 6 / 10);
        EXPECT_LT(n, k_Maps / 3 * 14 / 10);
    }
}

TEST_F(MapTest, ReopeningKeepsTheCrowdedStationAndAttachesEachHandlerOncePerOpening)
{
    MakeMapLevel();
    // Taken before the first Show: the choice belongs to the map's start, and openings must leave
    // it alone.
    const int crowded = map->CrowdedStationIndex;
    const std::vector<std::size_t> none(5, 0), once(5, 1);
    EXPECT_EQ(Listeners(), none);
    EXPECT_FALSE(CameraOn());
    for (std::uint32_t opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE(opening);
        engine::Random::InitState(opening * 7919); // a second draw would likely pick another
        map->Show();
        // Handlers that Hide failed to remove would make this 2 at the second opening, and one
        // click would then act twice.
        EXPECT_EQ(Listeners(), once);
        EXPECT_TRUE(CameraOn());
        EXPECT_EQ(map->CrowdedStationIndex, crowded);
        EXPECT_EQ(map->AvailableStation, (std::vector<int>{0, 1, 3}));
        // Longer than the content's delay, so each round closes a fully opened map. Closing inside
        // the delay has its own test.
        Seconds(0.3f);
        map->Hide();
        EXPECT_EQ(Listeners(), none);
        EXPECT_FALSE(CameraOn());
    }
}

TEST_F(MapTest, TheContentComesAFifthOfASecondAfterTheFirstOpeningAndAtOnceLater)
{
    MakeMapLevel();
    map->Show();
    // 0.15 s lies before the delay of 0.2 s and 0.15 + 0.1 = 0.25 s after it, so the switch is
    // caught between the two without depending on an exact frame.
    Seconds(0.15f);
    EXPECT_FALSE(Content().ActiveSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Content().ActiveSelf());
    map->Hide();
    EXPECT_TRUE(Content().ActiveSelf()) << "closing leaves the content on";
    map->Show();
    // No frame runs after this Show, so any delay would be seen. ActiveInHierarchy also needs the
    // content's parents to be on.
    EXPECT_TRUE(Content().ActiveInHierarchy());
}

TEST_F(MapTest, ClosingWithinTheDelayHoldsTheContentBackUntilTheNextOpeningsDelay)
{
    MakeMapLevel();
    map->Show();
    Seconds(0.1f);
    map->Hide();
    // Half a second is enough for a wait that Hide did not cancel to run out and switch the
    // content on.
    Seconds(0.5f);
    EXPECT_FALSE(Content().ActiveSelf());
    map->Show();
    // The wait starts over. One that resumed with its last 0.1 s would have ended by now.
    Seconds(0.15f);
    EXPECT_FALSE(Content().ActiveSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Content().ActiveSelf());
}

TEST_F(MapTest, EveryStationButtonStartsTheChangeToTheOtherStation)
{
    // The level lives in "Station 1", with the store and the canvas kept from the scene before.
    RegisterStations();
    engine::SceneObject::DontDestroyOnLoad(save->GetObject());
    engine::SceneObject::DontDestroyOnLoad(*canvas);
    accept = true;
    ASSERT_TRUE(rt.Scenes().LoadScene("Station 1"));
    // Only the set-up load goes through. From here on loads are noted and refused, so the map and
    // its buttons survive the clicks.
    accept = false;
    MakeMapLevel();
    // Scene data may leave any button interactable besides the crowded one.
    for (const auto& b : map->m_StationButton)
        b->SetInteractable(true);
    // The first and the last button both lead to "Station 2", so the target does not follow from
    // the button's place.
    for (int button : {0, 3})
    {
        SCOPED_TRACE(button);
        loaded.clear();
        map->Show();
        Click(*map->m_StationButton[static_cast<std::size_t>(button)]);
        // The load may come some frames after the click, unlike the level-complete screen's next
        // button, so frames run before `loaded` is read.
        Frames(30);
        EXPECT_EQ(loaded, std::vector<std::string>{"Station 2"});
        map->Hide();
    }
}

TEST_F(MapTest, TheNotificationButtonSwapsTheInLevelViewsForTheMapAndClosingSwapsThemBack)
{
    MakeMapLevel(2, 1);
    level->StationAlarm();
    Seconds(0.8f);
    ASSERT_TRUE(hud->IsShown());
    ASSERT_TRUE(inGame->IsShown());
    // The second round proves that the views brought back by closing can be swapped out again and
    // that both buttons still have their handlers.
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        Click(*notification);
        EXPECT_FALSE(hud->IsShown());
        EXPECT_FALSE(inGame->IsShown());
        EXPECT_TRUE(map->IsShown());
        EXPECT_TRUE(CameraOn());
        Seconds(0.3f);
        Click(*map->m_CloseButton);
        EXPECT_TRUE(hud->IsShown());
        EXPECT_TRUE(inGame->IsShown());
        EXPECT_FALSE(map->IsShown());
        EXPECT_FALSE(CameraOn());
        EXPECT_TRUE(notification->GetObject().ActiveInHierarchy()) << "the button stays revealed";
    }
}

TEST_F(MapTest, WithoutAMapTheNotificationButtonLeavesTheInLevelViewsUp)
{
    MakeMapLevel();
    // Removed before the click, so the handler finds no map to open. It must then keep the HUD and
    // the in-level view up, or the player would be left with no view at all.
    engine::SceneObject::Destroy(&map->GetObject());
    level->StationAlarm();
    Seconds(0.8f);
    Click(*notification);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_TRUE(inGame->IsShown());
}

} // namespace
