// The in-level view's score popups and XP icon streams, and the popup and icon components: icons a
// tenth of a second apart, one unit of unlock progress per arrival, streams steered by the latest
// score, stopped without a mission and held while paused.
#include <algorithm>
#include <vector>

#include "game/level/LevelFixture.h"

using namespace game;

namespace
{

const engine::Vector3 k_First{1, 2, 3};
const engine::Vector3 k_Second{7, 8, 9};
// A path kind no flight knows: such icons stay where the stream put them, so their start is kept.
const auto k_StayPut = static_cast<MoveType>(7);
constexpr float k_Frame = 1.0f / 60;

class InGameViewsTest : public leveltest::LevelFixture
{
protected:
    InGameViewsTest()
    {
        // Pools that grow one at a time, so their size counts what was ever taken at once.
        for (PoolObjectDef* pool : {&icons, &popups})
            pool->defaultSpawnCount = pool->makeExtraCount = 1;
    }
    // A level whose missions need `unlockXPs` (gate 1, then gate 2), after its first frame.
    void MakeMissions(const std::vector<float>& unlockXPs = {100})
    {
        const ObjectType types[] = {ObjectType::Gate1, ObjectType::Gate2};
        for (std::size_t i = 0; i < unlockXPs.size(); ++i)
            objects.push_back(&MakeUnlockable(types[i], unlockXPs[i]));
        MakeLevel(100, objects);
        Frames(1);
    }
    // Icons made so far: the pool grows by one for each take while none has come back.
    int IconsMade() const { return static_cast<int>(icons.pool.size()); }
    float Progress(std::size_t i = 0) const { return objects[i]->tempXP; }
    engine::Transform* Bar(std::size_t i) const { return &objects[i]->m_ProgressBar->GetTransform(); }

    std::vector<UnlockableObject*> objects;
};

// Level numbers ----------------------------------------------------------------------------------

struct LevelTextCase
{
    int stored;
    const char* left;
    const char* right;
    bool warns;
};
void PrintTo(const LevelTextCase& c, std::ostream* os)
{
    *os << "stored " << c.stored;
}

class LevelTextTest : public InGameViewsTest, public ::testing::WithParamInterface<LevelTextCase>
{
};

TEST_P(LevelTextTest, TheViewShowsTheStoredLevelAndTheNextOne)
{
    const LevelTextCase& c = GetParam();
    save->SetTotalLevel(c.stored);
    MakeMissions();
    Frames(1); // the view starts once the level has shown it
    EXPECT_EQ(leftLevel->Text(), c.left);
    EXPECT_EQ(rightLevel->Text(), c.right);
    EXPECT_EQ(LogCount(engine::LogLevel::Warning, "TotalPlayedLevel"), c.warns ? 1 : 0);
}

// A stored count below 1 is no level a player has reached: it reads as the first.
INSTANTIATE_TEST_SUITE_P(Stored, LevelTextTest,
                         ::testing::Values(LevelTextCase{4, "4", "5", false},
                                           LevelTextCase{1, "1", "2", false},
                                           LevelTextCase{0, "1", "2", true},
                                           LevelTextCase{-3, "1", "2", true}));

// Icon streams -----------------------------------------------------------------------------------

struct StreamCase
{
    int amount;
    bool mission;
    int icons;
};
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << "amount " << c.amount << (c.mission ? " with" : " without") << " a mission";
}

class IconStreamTest : public InGameViewsTest, public ::testing::WithParamInterface<StreamCase>
{
};

TEST_P(IconStreamTest, AScoreSendsOneIconPerUnitATenthApartAndEachArrivalAddsOne)
{
    const StreamCase& c = GetParam();
    if (!c.mission) save->SetTotalLevel(3); // missions only in the first two levels
    MakeMissions();
    inGame->GiveXPUI(k_First, c.amount);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{"+ " + std::to_string(c.amount)});
    std::vector<int> sent, arrived; // frame numbers
    float counted = 0;
    for (int frame = 1; frame <= 90; ++frame)
    {
        Frames(1);
        while (static_cast<int>(sent.size()) < IconsMade())
            sent.push_back(frame);
        for (; counted < Progress(); counted += 1)
            arrived.push_back(frame);
    }
    ASSERT_EQ(static_cast<int>(sent.size()), c.icons);
    ASSERT_EQ(static_cast<int>(arrived.size()), c.icons);
    for (std::size_t i = 0; i < sent.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_NEAR((sent[i] - sent[i - 1]) * k_Frame, 0.1f, 1.5f * k_Frame) << i;
        }
        EXPECT_NEAR((arrived[i] - sent[i]) * k_Frame, CollectableAnimatedUI::k_FlightTime, 1.5f * k_Frame)
            << i;
    }
    EXPECT_FLOAT_EQ(save->GetUnlockableObjectProgress(ObjectType::Gate1), static_cast<float>(c.icons));
    EXPECT_EQ(InUse(icons), 0) << "every icon went back to its pool";
}

INSTANTIATE_TEST_SUITE_P(Amounts, IconStreamTest,
                         ::testing::Values(StreamCase{3, true, 3}, StreamCase{0, true, 0},
                                           StreamCase{3, false, 0}));

TEST_F(InGameViewsTest, ALaterScoreSteersTheStreamStillRunning)
{
    iconPath = k_StayPut;
    MakeMissions();
    inGame->GiveXPUI(k_First, 5);
    Seconds(0.15f);
    inGame->GiveXPUI(k_Second, 2);
    Seconds(1);
    std::vector<engine::Vector3> starts;
    for (const auto& icon : icons.pool)
        starts.push_back(icon->GetTransform().Position());
    // The first stream stops at two icons in all; the second sends its two from the new place.
    EXPECT_EQ(starts, (std::vector<engine::Vector3>{k_First, k_First, k_Second, k_Second}));
}

struct MissionEndCase
{
    std::vector<float> unlockXPs;
    int icons; // sent in all by a stream of 10 whose first mission is filled after 3 icons
};
void PrintTo(const MissionEndCase& c, std::ostream* os)
{
    *os << c.unlockXPs.size() << " missions";
}

class StreamMissionEndTest : public InGameViewsTest, public ::testing::WithParamInterface<MissionEndCase>
{
};

TEST_P(StreamMissionEndTest, AfterAnUnlockTheStreamFliesToTheNextBarOrStops)
{
    iconPath = k_StayPut;
    MakeMissions(GetParam().unlockXPs);
    inGame->GiveXPUI(k_First, 10);
    for (int guard = 0; IconsMade() < 3 && guard < 60; ++guard)
        Frames(1);
    ASSERT_EQ(IconsMade(), 3);
    missions->UpdateMissionState(GetParam().unlockXPs[0]);
    ASSERT_TRUE(objects[0]->isOpen);
    Seconds(1.2f);
    ASSERT_EQ(IconsMade(), GetParam().icons);
    for (int i = 0; i < IconsMade(); ++i)
    {
        const auto* icon = icons.pool[static_cast<std::size_t>(i)]->GetComponent<CollectableAnimatedUI>();
        EXPECT_EQ(icon->starDestination.Get(), Bar(i < 3 ? 0 : 1)) << "icon " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, StreamMissionEndTest,
                         ::testing::Values(MissionEndCase{{50}, 3}, MissionEndCase{{50, 50}, 10}));

TEST_F(InGameViewsTest, WhilePausedAStreamAndItsIconsWait)
{
    MakeMissions();
    inGame->GiveXPUI(k_First, 4);
    Frames(2);
    ASSERT_EQ(IconsMade(), 1);
    engine::Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(IconsMade(), 1);
    EXPECT_FLOAT_EQ(Progress(), 0) << "nor does the icon in flight arrive";
    engine::Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(IconsMade(), 4);
    EXPECT_FLOAT_EQ(Progress(), 4);
}

// Flying icons -----------------------------------------------------------------------------------

struct PathCase
{
    MoveType type;
    bool arrives;
};
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << "path type " << static_cast<int>(c.type);
}

class IconPathTest : public InGameViewsTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(IconPathTest, AnIconFliesToItsTargetAddsOneAndGoesHomeUnlessItsPathIsUnknown)
{
    const PathCase& c = GetParam();
    MakeMissions();
    iconPath = c.type;
    engine::SceneObject* home = engine::SceneObject::Create("Icon Pool");
    icons.Initialize(&home->GetTransform());
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->GetTransform().SetPosition(k_Second);
    engine::SceneObject* icon = icons.getObject(true, nullptr);
    icon->GetTransform().SetPosition(k_First);
    icon->GetComponent<CollectableAnimatedUI>()->Move(&target->GetTransform());
    Seconds(0.45f);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_FLOAT_EQ(Progress(), 0);
    Seconds(0.1f);
    EXPECT_EQ(icon->ActiveSelf(), !c.arrives);
    EXPECT_EQ(icon->GetTransform().Position(), c.arrives ? k_Second : k_First);
    EXPECT_FLOAT_EQ(Progress(), c.arrives ? 1 : 0);
    if (c.arrives)
    {
        EXPECT_EQ(icon->GetTransform().Parent(), &home->GetTransform());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, IconPathTest,
                         ::testing::Values(PathCase{MoveType::Curve, true},
                                           PathCase{MoveType::Straight, true}, PathCase{k_StayPut, false}));

TEST_F(InGameViewsTest, ACurvedFlightPassesFiveUnitsOutAtItsMiddle)
{
    MakeMissions();
    iconPath = MoveType::Curve;
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->GetTransform().SetPosition({0, 10, 0});
    engine::SceneObject* icon = icons.getObject(true, nullptr);
    icon->GetTransform().SetPosition({0, 0, 0});
    icon->GetComponent<CollectableAnimatedUI>()->Move(&target->GetTransform());
    const engine::Vector3 middle{5, 5, 0};
    float nearest = engine::Vector3::Distance(icon->GetTransform().Position(), middle);
    // Millisecond steps, so the sampled path cannot step over the point.
    for (int step = 0; step < 600 && icon->ActiveSelf(); ++step)
    {
        Frames(1, 0.001f);
        nearest = std::min(nearest, engine::Vector3::Distance(icon->GetTransform().Position(), middle));
    }
    EXPECT_LT(nearest, 0.05f);
    EXPECT_FALSE(icon->ActiveSelf()) << "it arrived";
    EXPECT_EQ(icon->GetTransform().Position(), target->GetTransform().Position());
}

// Popups -----------------------------------------------------------------------------------------

TEST_F(InGameViewsTest, APopupRisesToItsPlaceThenGoesBackToItsPoolAndIsTakenAgain)
{
    save->SetTotalLevel(3); // no mission: only the popup
    MakeMissions();
    inGame->GiveXPUI(k_First, 12);
    ASSERT_EQ(popups.pool.size(), 1u);
    engine::SceneObject* popup = popups.pool[0].Get();
    const auto* cash = popup->GetComponent<CashDisplay>();
    const engine::RectTransform& label = *cash->m_CashDisplayTextrectRect;
    EXPECT_EQ(cash->m_CashDisplayText->Text(), "+ 12");
    EXPECT_NEAR(label.AnchoredPosition().y, 0, 1e-3);
    Seconds(0.65f);
    EXPECT_GT(label.AnchoredPosition().y, 10);
    EXPECT_LT(label.AnchoredPosition().y, 119);
    Seconds(0.6f); // 1.25 s
    EXPECT_TRUE(popup->ActiveSelf());
    Seconds(0.1f); // 1.35 s
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_NEAR(label.AnchoredPosition().y, 120, 1e-3) << "back at its resting place";

    // The next score reuses it, rising from the bottom again.
    inGame->GiveXPUI(k_Second, 3);
    EXPECT_EQ(popups.pool.size(), 1u);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(cash->m_CashDisplayText->Text(), "+ 3");
    EXPECT_NEAR(label.AnchoredPosition().y, 0, 1e-3);
    Seconds(1.4f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_NEAR(label.AnchoredPosition().y, 120, 1e-3);
}

} // namespace
