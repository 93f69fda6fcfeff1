// The level goal, the score inventory and the win: progress stored as it grows, one win announced,
// the progression advanced in one commit, the particles at 2 s and the screen at 3 s of scaled time.
#include <filesystem>

#include "LevelFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/TutorialEvent.h"

using namespace game;

namespace
{

class LevelFlowTest : public leveltest::LevelFixture
{
protected:
    engine::ParticleBurst& AddWinParticles()
    {
        engine::SceneObject* o = engine::SceneObject::Create("Confetti");
        auto& burst = o->AddComponent<engine::ParticleBurst>();
        level->m_WinParticles.emplace_back(&burst);
        return burst;
    }
};

TEST_F(LevelFlowTest, ProgressIsStoredUntilTheGoalThenOneWinStoresZero)
{
    save->SetLevelProgress(7);
    MakeLevel(10);
    Frames(1);
    EXPECT_EQ(level->m_NumberofCollectedPassenger, 7);
    EXPECT_EQ(inventory->m_TempXP, 7);

    Score(2);
    EXPECT_EQ(save->LevelProgress(), 9);
    EXPECT_EQ(winRaises, 0);

    Score(3);
    EXPECT_EQ(winRaises, 1);
    EXPECT_TRUE(level->isWinEventRaised);
    EXPECT_EQ(level->m_NumberofCollectedPassenger, 12);
    EXPECT_EQ(save->LevelProgress(), 0) << "the total that reaches the goal is never stored";

    // A score after the win counts on screen but announces and stores nothing.
    Score(4);
    EXPECT_EQ(winRaises, 1);
    EXPECT_EQ(level->m_NumberofCollectedPassenger, 16);
    EXPECT_EQ(inventory->m_TempXP, 16);
    EXPECT_EQ(save->LevelProgress(), 0);
    EXPECT_FLOAT_EQ(hud->GameProgressValue(), 16);
}

struct TotalCase
{
    int total;
    bool wins;
};

class GoalTest : public LevelFlowTest, public ::testing::WithParamInterface<TotalCase>
{
};

TEST_P(GoalTest, ATotalAtOrAboveTheGoalWinsAndOneBelowIsStored)
{
    save->SetLevelProgress(3);
    MakeLevel(10);
    Frames(1);
    level->SetNumberofCollectedPassenger(GetParam().total);
    EXPECT_EQ(winRaises, GetParam().wins ? 1 : 0);
    EXPECT_EQ(level->isWinEventRaised, GetParam().wins);
    EXPECT_EQ(save->LevelProgress(), GetParam().wins ? 0 : GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Totals, GoalTest,
                         ::testing::Values(TotalCase{0, false}, TotalCase{9, false}, TotalCase{10, true},
                                           TotalCase{25, true}));

struct ProgressionCase
{
    int station, levelCount, nextStation;
};

class ProgressionTest : public LevelFlowTest, public ::testing::WithParamInterface<ProgressionCase>
{
};

TEST_P(ProgressionTest, TheWinAdvancesTheStoredProgression)
{
    const ProgressionCase& c = GetParam();
    save->SetPlayingStation(c.station);
    save->SetTotalLevel(c.levelCount);
    save->SetObjectToUnlockIndex(2);
    save->SetLevelProgress(9);
    MakeLevel(10);
    Frames(1);
    Score(1);
    EXPECT_EQ(save->PlayingStation(), c.nextStation);
    EXPECT_EQ(save->TotalLevel(), c.levelCount + 1);
    EXPECT_EQ(save->LevelProgress(), 0);
    EXPECT_EQ(save->ObjectToUnlockIndex(), 0);
}

// A stray stored station reads as the first, so the win leads to the second.
INSTANTIATE_TEST_SUITE_P(Stations, ProgressionTest,
                         ::testing::Values(ProgressionCase{1, 4, 2}, ProgressionCase{2, 1, 1},
                                           ProgressionCase{7, 2, 2}));

TEST_F(LevelFlowTest, TheWinsStoredValuesLandInOneCommit)
{
    // Each commit appends the changed page to the store's write-ahead log again; one commit of the
    // four values must add less to it than four separate sets of the same keys.
    const std::filesystem::path wal = prefs.store->Path().string() + "-wal";
    auto walSize = [&wal] { return std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0u; };
    save->SetLevelProgress(9);
    MakeLevel(10);
    Frames(1);
    const auto beforeWin = walSize();
    Score(1);
    const auto win = walSize() - beforeWin;
    ASSERT_EQ(winRaises, 1);
    const auto beforeSets = walSize();
    // New values each: a set that changes nothing may leave the page untouched.
    save->SetPlayingStation(1);
    save->SetLevelProgress(5);
    save->SetTotalLevel(9);
    save->SetObjectToUnlockIndex(3);
    const auto sets = walSize() - beforeSets;
    EXPECT_GT(win, 0u);
    EXPECT_LT(win, sets);
}

TEST_F(LevelFlowTest, WinParticlesPlayTwoSecondsAfterTheWinningScore)
{
    save->SetLevelProgress(9);
    MakeLevel(10);
    engine::ParticleBurst& first = AddWinParticles();
    engine::ParticleBurst& second = AddWinParticles();
    Frames(1);
    Score(1);
    Seconds(1.9f);
    EXPECT_FALSE(first.IsPlaying());
    Seconds(0.2f);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}

struct ClockCase
{
    float timeScale;
    float pausedFirst; // seconds of frames at time scale 0 right after the win
};

class WinScreenTest : public LevelFlowTest, public ::testing::WithParamInterface<ClockCase>
{
};

TEST_P(WinScreenTest, TheLevelCompleteScreenOpensThreeScaledSecondsAfterTheWin)
{
    const ClockCase& c = GetParam();
    save->SetLevelProgress(9);
    MakeLevel(10);
    Frames(1);
    Score(1);
    if (c.pausedFirst > 0)
    {
        engine::Time::SetTimeScale(0);
        Seconds(c.pausedFirst);
        EXPECT_FALSE(complete->IsShown()) << "a paused wait does not advance";
    }
    engine::Time::SetTimeScale(c.timeScale);
    Seconds(2.9f / c.timeScale);
    EXPECT_FALSE(complete->IsShown());
    Seconds(0.2f / c.timeScale);
    EXPECT_TRUE(complete->IsShown());
    EXPECT_EQ(ui->CurrentView(), complete);
}

INSTANTIATE_TEST_SUITE_P(Clocks, WinScreenTest,
                         ::testing::Values(ClockCase{1, 0}, ClockCase{0.5f, 0}, ClockCase{1, 5}));

TEST_F(LevelFlowTest, AtTheStartTheHudAndInGameViewShowTheStoredProgress)
{
    save->SetLevelProgress(5);
    save->SetTotalLevel(4);
    save->SetXP(40);
    MakeLevel(30);
    Frames(2);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_TRUE(inGame->IsShown());
    EXPECT_EQ(hudText->Text(), "5/30");
    EXPECT_EQ(hud->XPValue(), 5);
    EXPECT_EQ(save->XP(), 5) << "the level progress becomes the stored XP at every level start";
    EXPECT_EQ(leftLevel->Text(), "4");
    EXPECT_EQ(rightLevel->Text(), "5");
}

struct ScoreCase
{
    int count;
    int total; // after a stored progress of 5
};

class ScoreTest : public LevelFlowTest, public ::testing::WithParamInterface<ScoreCase>
{
};

TEST_P(ScoreTest, AScoreShowsItsPopupAndHandsTheTotalOn)
{
    const ScoreCase& c = GetParam();
    save->SetLevelProgress(5);
    MakeLevel(30);
    Frames(1);
    const engine::Vector3 where{4, 7, 52};
    Score(c.count, where);
    ASSERT_EQ(InUse(popups), 1);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{"+ " + std::to_string(c.count)});
    for (const auto& o : popups.pool)
    {
        if (!o->ActiveSelf()) continue;
        EXPECT_EQ(o->GetTransform().Position(), where);
    }
    EXPECT_FLOAT_EQ(hud->GameProgressValue(), static_cast<float>(c.total));
    EXPECT_EQ(level->m_NumberofCollectedPassenger, c.total);
    EXPECT_EQ(save->LevelProgress(), c.total);
}

// A count of 0 still shows its popup and hands the unchanged total on.
INSTANTIATE_TEST_SUITE_P(Counts, ScoreTest, ::testing::Values(ScoreCase{3, 8}, ScoreCase{0, 5}));

TEST_F(LevelFlowTest, OtherChannelsAndEmptyCountsScoreNothing)
{
    TutorialEvent other;
    save->SetLevelProgress(5);
    MakeLevel(30);
    Frames(1);
    score.Count = -1; // the channel's "nothing pending"
    score.Raise();
    EXPECT_EQ(inventory->m_TempXP, 5);
    EXPECT_EQ(InUse(popups), 0);
    // A listener pointed at a channel of another kind ignores its raises.
    inventory->m_ScoreEventListener.Unsubscribe();
    inventory->m_ScoreEventListener.m_Event.Reset(&other);
    inventory->m_ScoreEventListener.Subscribe();
    other.Count = 4;
    other.Raise();
    EXPECT_EQ(inventory->m_TempXP, 5);
    EXPECT_EQ(save->LevelProgress(), 5);
}

} // namespace
