// The level manager's own duties: a usable goal, the log it quiets, the station alarm and the
// change to the other station.
#include <map>
#include <set>

#include "LevelFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiModule.h"

using namespace game;

namespace
{

// Adds nothing to the level fixture, but gives the suite its name and is the base that the station
// change tests extend with scenes.
class GameManagerTest : public leveltest::LevelFixture
{
};

TEST_F(GameManagerTest, AGoalThatIsNoGoalIsReportedAndReplaced)
{
    for (int goal : {0, -4})
    {
        SCOPED_TRACE(goal);
        // Emptied on each pass, so the count of 1 below covers this manager alone and not the one
        // made a pass earlier.
        logLines.clear();
        auto& gm = Make<GameManager>("Game Manager",
                                     [goal](GameManager& g) { g.m_NumberofPassengerToPassLevel = goal; });
        EXPECT_EQ(gm.NumberofPassengerToPassLevel(), GameManager::k_DefaultGoal);
        EXPECT_EQ(LogCount(engine::LogLevel::Error, "m_NumberofPassengerToPassLevel"), 1);
        // With the replaced goal a first score is progress, not a win.
        gm.SetNumberofCollectedPassenger(1);
        EXPECT_FALSE(gm.isWinEventRaised);
        EXPECT_EQ(save->LevelProgress(), 1);
    }
}

TEST_F(GameManagerTest, QuietingTheLogKeepsWarningsAndErrors)
{
    Make<GameManager>("Game Manager");
    // Drops whatever was logged while the manager was made, so that just the four lines below are
    // judged.
    logLines.clear();
    engine::Log::Debug("debug line");
    engine::Log::Info("info line");
    engine::Log::Warning("warning line");
    engine::Log::Error("error line");
    // An ASSERT, because the next two checks index into the vector and must not run with fewer
    // entries.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[0].text, "warning line");
    EXPECT_EQ(logLines[1].text, "error line");
}

TEST_F(GameManagerTest, AWinWithoutAChannelIsReportedAndStillLatches)
{
    auto& gm =
        Make<GameManager>("Game Manager", [](GameManager& g) { g.m_NumberofPassengerToPassLevel = 3; });
    Frames(1);
    gm.SetNumberofCollectedPassenger(3);
    // 3 reaches the goal of 3 and latches the win. 4 is past the goal as well, so without the
    // latch the unset channel would be reported a second time.
    gm.SetNumberofCollectedPassenger(4);
    EXPECT_TRUE(gm.isWinEventRaised);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "m_WinEvent"), 1);
}

TEST_F(GameManagerTest, TheStationAlarmShowsTheNotificationAndLowersSatisfaction)
{
    MakeLevel(30);
    Frames(1);
    for (std::uint32_t seed : {1u, 2u, 3u, 99u, 12345u})
    {
        engine::Random::InitState(seed);
        // 99 lies outside the expected 30 to 40, so an alarm that left the value alone would fail.
        save->SetSatisfaction(99);
        level->StationAlarm();
        EXPECT_GE(save->Satisfaction(), 30.0f) << seed;
        EXPECT_LE(save->Satisfaction(), 40.0f) << seed;
    }
    // MakeLevel does not set inGamePanel, so the manager has to find the view itself.
    EXPECT_EQ(level->inGamePanel.Get(), inGame);
    // MakeLevel leaves the button inactive, so finding it active shows that the alarm switched it
    // on.
    EXPECT_TRUE(notification->GetObject().ActiveSelf());
}

TEST_F(GameManagerTest, TheStationAlarmWithoutAnInGameViewStillSetsSatisfaction)
{
    auto& gm = Make<GameManager>("Game Manager");
    MakeManager();
    Frames(1);
    gm.StationAlarm();
    EXPECT_EQ(gm.inGamePanel.Get(), nullptr);
    EXPECT_GE(save->Satisfaction(), 30.0f);
    EXPECT_LE(save->Satisfaction(), 40.0f);
}

TEST_F(GameManagerTest, TheNotificationButtonSlidesInFromTheRightToItsOwnPlace)
{
    MakeLevel(30);
    Frames(1);
    level->StationAlarm();
    EXPECT_NEAR(notification->GetTransform().Position().x, InGameUI::k_NotificationStartX, 0.5f);
    Frames(1);
    EXPECT_GT(notification->GetTransform().Position().x, 1000.0f);
    // 0.8 s is 48 frames, long enough for the slide to end.
    Seconds(0.8f);
    // It ends where its rectangle puts it, not where it stood before its first layout.
    auto* rect = notification->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 0.5f);
    const float rest = notification->GetTransform().Position().x;
    // Another layout pass puts the button where its rectangle says. Had the slide ended anywhere
    // else, the position would jump here.
    engine::UiModule::Current().Layout();
    EXPECT_NEAR(notification->GetTransform().Position().x, rest, 0.5f);
    EXPECT_LT(rest, 1000.0f);
}

// Station change --------------------------------------------------------------------------------

class StationChangeTest : public GameManagerTest
{
protected:
    // Each registered builder makes an empty scene and reports success, unless the scene's name is
    // in `refused`.
    StationChangeTest()
    {
        rt.Scenes().SetBuildList({"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"});
        for (const char* name : {"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"})
            rt.Scenes().RegisterScene(name,
                                      [this, name](engine::Scene&, std::string& error)
                                      {
                                          // Counted before the refusal check, so a failed attempt
                                          // counts too.
                                          ++built[name];
                                          if (!refused.contains(name)) return true;
                                          error = "test";
                                          return false;
                                      });
    }
    // Loads `scene` now and puts a level manager in it.
    GameManager& EnterScene(const std::string& scene)
    {
        rt.Scenes().LoadScene(scene);
        // Loading the starting scene has just counted itself. Clearing leaves only what the change
        // builds.
        built.clear();
        return engine::SceneObject::Create("Game Manager")->AddComponent<GameManager>();
    }
    std::map<std::string, int> built;
    // Looked up at each build, so a test can refuse a scene for one attempt and allow it for the
    // next.
    std::set<std::string> refused;
};

struct ChangeCase
{
    const char* from;
    const char* to; // null: no change
};

class StationChangeCaseTest : public StationChangeTest, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(StationChangeCaseTest, OnlyAStationChangesAndOnlyToTheOtherStation)
{
    GameManager& gm = EnterScene(GetParam().from);
    gm.ChangeStation();
    // Time for a load to finish or, where no change is expected, for an unwanted one to show.
    Frames(30);
    const std::string active = rt.Scenes().GetActiveScene().Name();
    if (GetParam().to)
    {
        EXPECT_EQ(active, GetParam().to);
        // Compares the whole map, so building some other scene on the way, such as "Loading",
        // would fail as well as building the target twice.
        EXPECT_EQ(built, (std::map<std::string, int>{{GetParam().to, 1}}));
    }
    else
    {
        EXPECT_EQ(active, GetParam().from);
        EXPECT_TRUE(built.empty());
        EXPECT_EQ(LogCount(engine::LogLevel::Warning, "not a station"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StationChangeCaseTest,
                         ::testing::Values(ChangeCase{"Station 1", "Station 2"},
                                           ChangeCase{"Station 2", "Station 1"},
                                           ChangeCase{"Main Panel", nullptr}, ChangeCase{"Loading", nullptr},
                                           ChangeCase{"Tutorial Scene", nullptr}));

TEST_F(StationChangeTest, PressingTwiceLoadsOnce)
{
    GameManager& gm = EnterScene("Station 1");
    gm.ChangeStation();
    Frames(1);
    // Pressed again one frame after the first request. A second load would raise the count for
    // "Station 2" to 2.
    gm.ChangeStation();
    Frames(30);
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Station 2");
    EXPECT_EQ(built, (std::map<std::string, int>{{"Station 2", 1}}));
}

TEST_F(StationChangeTest, ALoadThatFailedMayBeTriedAgain)
{
    GameManager& gm = EnterScene("Station 1");
    refused.insert("Station 2");
    gm.ChangeStation();
    Frames(30);
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Station 1");
    refused.clear();
    // Station 1 is still active after the refused load, so the same manager can ask again. This
    // works only if the failure cleared whatever blocks a second press.
    gm.ChangeStation();
    Frames(30);
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Station 2");
    // One refused attempt plus one that succeeded.
    EXPECT_EQ(built["Station 2"], 2);
}

} // namespace
