// Unlockable station objects and the mission list: progress bars, the unlock at the exact step,
// the stored mission index, and objects already unlocked never offered again.
#include "LevelFixture.h"
#include "engine/animation/AnimationPlayer.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/Escalator.h"

using namespace game;

namespace
{

// One station object for Station to make: its kind, which is also the key of its stored progress,
// and the XP it takes.
struct Entry
{
    ObjectType type;
    float unlockXP;
};

class MissionTest : public leveltest::LevelFixture
{
protected:
    // The station's objects in unlock order, the level around them and its first frame.
    std::vector<UnlockableObject*> Station(const std::vector<Entry>& entries)
    {
        // Objects are made before the level, because the mission creator takes its list during
        // setup. The goal of 100 is far above the scores used here, so a win happens only where a
        // test stores progress close to it.
        std::vector<UnlockableObject*> objects;
        for (const Entry& e : entries)
            objects.push_back(&MakeUnlockable(e.type, e.unlockXP));
        MakeLevel(100, objects);
        Frames(1);
        return objects;
    }
    static void Steps(UnlockableObject& u, int n)
    {
        // Feeds the object directly, past the mission creator, one XP at a time, so a test can
        // stop right before the step that unlocks.
        for (int i = 0; i < n; ++i)
            u.UpdateProgressBar(1);
    }
    static bool ShowsUnlocked(const UnlockableObject& u)
    {
        return !u.m_LockedObject->ActiveSelf() && u.m_OriginalObject->ActiveSelf();
    }
    std::string Text(const UnlockableObject& u) const { return u.m_ProgressBarText->Text(); }
    float Stored(ObjectType type) const { return save->GetUnlockableObjectProgress(type); }
};

TEST_F(MissionTest, ProgressStepsShowAndStoreAndARestartResumesThem)
{
    auto objects = Station({{ObjectType::Gate1, 10}});
    UnlockableObject& gate = *objects[0];
    ASSERT_EQ(missions->ObjectToUnlock(), &gate);
    EXPECT_TRUE(gate.m_ProgressBar->ActiveSelf());
    EXPECT_EQ(Text(gate), "0%");
    // Goes through the mission creator, which passes the XP to the current mission. 4 of 10 gives
    // 40%, a fill of 0.4 and a stored 4.
    for (int i = 0; i < 4; ++i)
        missions->UpdateMissionState(1);
    EXPECT_EQ(Text(gate), "40%");
    EXPECT_FLOAT_EQ(gate.m_ProgressFillBar->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(Stored(ObjectType::Gate1), 4);

    // The same object in the next run of the level reads its stored progress back.
    UnlockableObject& again = MakeUnlockable(ObjectType::Gate1, 10);
    Frames(1);
    EXPECT_EQ(Text(again), "40%");
    again.UpdateProgressBar(1);
    EXPECT_FLOAT_EQ(Stored(ObjectType::Gate1), 5);
}

TEST_F(MissionTest, TheStepThatFillsTheBarUnlocksAndTheNextObjectBecomesTheMission)
{
    auto objects = Station({{ObjectType::Gate1, 10}, {ObjectType::Gate2, 5}});
    UnlockableObject& first = *objects[0];
    UnlockableObject& second = *objects[1];
    EXPECT_FALSE(second.m_ProgressBar->ActiveSelf());
    // 9 of 10 must change nothing but the bar; the tenth step does the whole unlock.
    Steps(first, 9);
    EXPECT_FALSE(first.isOpen);
    EXPECT_FALSE(ShowsUnlocked(first));
    EXPECT_FALSE(Particles(first).IsPlaying());
    Steps(first, 1);
    EXPECT_TRUE(first.isOpen);
    EXPECT_TRUE(ShowsUnlocked(first));
    EXPECT_TRUE(Particles(first).IsPlaying());
    EXPECT_EQ(Text(first), "100%");
    // 10 + 10 = 20. The extra 10 puts an unlocked object's stored value clearly above its unlock
    // XP.
    EXPECT_FLOAT_EQ(Stored(ObjectType::Gate1), 20) << "unlock XP + 10 once unlocked";
    EXPECT_EQ(missions->ObjectToUnlock(), &second);
    EXPECT_TRUE(second.m_ProgressBar->ActiveSelf());
    // The stored index follows the mission, so a restart continues with the second object.
    EXPECT_EQ(save->ObjectToUnlockIndex(), 1);
    // The real object grows in from nothing.
    EXPECT_LT(first.m_OriginalObject->GetTransform().LocalScale().x, 0.5f);
    // Lets the growing animation finish; the scale must end at 1.
    Seconds(0.8f);
    EXPECT_NEAR(first.m_OriginalObject->GetTransform().LocalScale().x, 1, 1e-4);
}

class ExactStepTest : public MissionTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(ExactStepTest, TheBarUnlocksAtExactlyItsUnlockXPAndReadsFullOnlyThen)
{
    const float xp = GetParam();
    // The second object has 1000 to go, so there is a next mission to move to when the first one
    // opens.
    auto objects = Station({{ObjectType::Gate1, xp}, {ObjectType::Gate2, 1000}});
    UnlockableObject& gate = *objects[0];
    // Exact only because the parameters are whole numbers; a fraction would be cut off and the
    // last step missed.
    const int steps = static_cast<int>(xp);
    for (int step = 1; step <= steps; ++step)
    {
        gate.UpdateProgressBar(1);
        const bool full = step == steps;
        ASSERT_EQ(gate.isOpen, full) << "step " << step;
        // Text and unlock must agree at each step. With 250, step 249 is 99.6%, which plain
        // rounding would already show as "100%".
        ASSERT_EQ(Text(gate) == "100%", full) << "step " << step << " reads " << Text(gate);
    }
    EXPECT_FLOAT_EQ(gate.m_ProgressFillBar->FillAmount(), 1);
    EXPECT_EQ(missions->ObjectToUnlock(), objects[1]);
}

// 12 and 24 are among the values where summed float steps stop just short of a full bar.
INSTANTIATE_TEST_SUITE_P(UnlockXP, ExactStepTest,
                         ::testing::Values(1.0f, 3.0f, 7.0f, 10.0f, 12.0f, 24.0f, 49.0f, 250.0f));

TEST_F(MissionTest, UnlockingTheLastObjectLeavesNoMissionAndStoresIndexZero)
{
    // Starts at the second of two objects, so two steps of 1 reach the end of the list.
    save->SetObjectToUnlockIndex(1);
    auto objects = Station({{ObjectType::Gate1, 3}, {ObjectType::Gate2, 2}});
    ASSERT_EQ(missions->ObjectToUnlock(), objects[1]);
    missions->UpdateMissionState(1);
    missions->UpdateMissionState(1);
    EXPECT_TRUE(objects[1]->isOpen);
    EXPECT_EQ(missions->ObjectToUnlock(), nullptr);
    // The index wraps to 0 instead of staying at 2, one past the end.
    EXPECT_EQ(save->ObjectToUnlockIndex(), 0);
    missions->UpdateMissionState(1); // nothing left: ignored
    // Gate1 is where index 0 points. Its progress of 0 shows that the extra XP did not slip to the
    // first object.
    EXPECT_FLOAT_EQ(Stored(ObjectType::Gate1), 0);
}

TEST_F(MissionTest, FromTheThirdLevelOnNoBarShowsAndNothingUnlocks)
{
    save->SetTotalLevel(3);
    auto objects = Station({{ObjectType::Gate1, 2}});
    EXPECT_EQ(missions->ObjectToUnlock(), nullptr);
    EXPECT_FALSE(objects[0]->m_ProgressBar->ActiveSelf());
    // 5 is more than the 2 needed, so this would unlock the object if it were still a mission.
    missions->UpdateMissionState(5);
    EXPECT_FALSE(objects[0]->isOpen);
    EXPECT_FLOAT_EQ(Stored(ObjectType::Gate1), 0);
}

// A stored index, the mission it should lead to in a list of two objects, and whether the store
// complains about it.
struct IndexCase
{
    int stored;
    int mission; // -1: none
    bool warns;
};

class StoredIndexTest : public MissionTest, public ::testing::WithParamInterface<IndexCase>
{
};

TEST_P(StoredIndexTest, TheStoredIndexPicksTheMission)
{
    save->SetObjectToUnlockIndex(GetParam().stored);
    auto objects = Station({{ObjectType::Gate1, 3}, {ObjectType::Gate2, 3}});
    // The sign is tested before the cast, since -1 turned into std::size_t would index far outside
    // the list.
    UnlockableObject* expected =
        GetParam().mission < 0 ? nullptr : objects[static_cast<std::size_t>(GetParam().mission)];
    EXPECT_EQ(missions->ObjectToUnlock(), expected);
    // The progress store clamps a stored index that is no index, naming the key.
    EXPECT_EQ(LogCount(engine::LogLevel::Warning, "UnlockingObjectIndex"), GetParam().warns ? 1 : 0);
}

// 2 and 9 are past the end of the two objects and give no mission, without a warning. -3 is
// clamped to 0, so the first object is the mission. The largest int is clamped too, but still
// lands past the end.
INSTANTIATE_TEST_SUITE_P(Indices, StoredIndexTest,
                         ::testing::Values(IndexCase{0, 0, false}, IndexCase{1, 1, false},
                                           IndexCase{2, -1, false}, IndexCase{9, -1, false},
                                           IndexCase{-3, 0, true}, IndexCase{2147483647, -1, true}));

TEST_F(MissionTest, ObjectsUnlockedBeforeAreShownUnlockedAndPassedOver)
{
    // A restart after the list's end: the stored index is 0 again, but the first object is done.
    save->SetUnlockableObjectProgress(ObjectType::Gate1, 13);
    // 13 is the unlock XP of 3 plus 10, the value stored once an object is unlocked.
    save->SetUnlockableObjectProgress(ObjectType::Gate2, 13);
    auto objects = Station({{ObjectType::Gate1, 3}, {ObjectType::Train2, 2}, {ObjectType::Gate2, 3}});
    EXPECT_TRUE(ShowsUnlocked(*objects[0]));
    EXPECT_FALSE(objects[0]->m_ProgressBar->ActiveSelf());
    // Index 0 points at a finished object, so the search moves on to the first one still locked.
    ASSERT_EQ(missions->ObjectToUnlock(), objects[1]);
    Steps(*objects[1], 2);
    // An object restored as unlocked appears without its effect; the burst belongs to the moment
    // of unlocking.
    EXPECT_FALSE(Particles(*objects[0]).IsPlaying());
    EXPECT_EQ(missions->ObjectToUnlock(), nullptr) << "the third object was unlocked before";
    EXPECT_EQ(save->ObjectToUnlockIndex(), 0);

    // The next run of the level offers nothing at all.
    auto& again = Make<MissionCreator>("Missions Again",
                                       [&](MissionCreator& m)
                                       {
                                           for (UnlockableObject* u : objects)
                                               m.m_UnlockableObjects.emplace_back(u);
                                       });
    // All three objects are unlocked by now, so the search has to end with no mission instead of
    // going round the list.
    Frames(1);
    EXPECT_EQ(again.ObjectToUnlock(), nullptr);
}

TEST_F(MissionTest, AnUnlockAfterTheWinLeavesTheWinsIndexAlone)
{
    // One short of the goal of 100, so the single score below wins.
    save->SetLevelProgress(99);
    auto objects = Station({{ObjectType::Gate1, 2}, {ObjectType::Gate2, 2}});
    Score(1); // the win stores index 0
    ASSERT_EQ(winRaises, 1);
    Steps(*objects[0], 2);
    EXPECT_TRUE(objects[0]->isOpen);
    EXPECT_EQ(missions->ObjectToUnlock(), objects[1]) << "the level goes on showing the next bar";
    // The win reset the index for the next level. If this unlock stored 1, that level would start
    // with its second object.
    EXPECT_EQ(save->ObjectToUnlockIndex(), 0);
}

TEST_F(MissionTest, AnUnlockXPThatIsNotPositiveIsReportedAndReplaced)
{
    for (float xp : {0.0f, -2.0f})
    {
        SCOPED_TRACE(xp);
        // Keeps the error from the first pass out of the second pass's count.
        logLines.clear();
        UnlockableObject& u = MakeUnlockable(ObjectType::Gate1, xp);
        EXPECT_EQ(LogCount(engine::LogLevel::Error, "m_UnlockXP"), 1);
        EXPECT_FLOAT_EQ(u.UnlockXP(), UnlockableObject::k_DefaultUnlockXP);
        // 5 fills half the bar, so the replacement is 10. An unlock XP of 0 would have divided by
        // zero here.
        EXPECT_FLOAT_EQ(u.FillFor(5), 0.5f);
        // Nothing is stored yet. Measured against the original 0 or -2, a progress of 0 would
        // already count as enough.
        EXPECT_FALSE(u.isUnlocked());
    }
}

// Escalator --------------------------------------------------------------------------------------

class EscalatorUnlockTest : public MissionTest
{
protected:
    EscalatorUnlockTest()
    {
        // Only its escalator list is used here.
        spawner = &Make<AISpawner>("Spawner", [](AISpawner& s) { s.SetEnabled(false); });
    }
    // Dress has to run first, because it creates the real object that carries the escalator and
    // its animation. That object is still inactive, so the escalator is not listed before the
    // unlock.
    UnlockableObject& EscalatorObject()
    {
        return Make<UnlockableObject>("Escalator Unlock",
                                      [this](UnlockableObject& u)
                                      {
                                          Dress(u, ObjectType::Escalator1, 2);
                                          escalator = &u.m_OriginalObject->AddComponent<Escalator>();
                                          escalator->animation.Reset(
                                              &u.m_OriginalObject->AddComponent<engine::AnimationPlayer>());
                                      });
    }
    // Counts entries instead of looking for one, so an escalator added twice shows as 2.
    int Listed() const
    {
        return static_cast<int>(std::count_if(spawner->escalators.begin(), spawner->escalators.end(),
                                              [this](const auto& e) { return e.Get() == escalator; }));
    }
    AISpawner* spawner = nullptr;
    Escalator* escalator = nullptr;
};

TEST_F(EscalatorUnlockTest, UnlockingTheEscalatorMakesItASpawnPointOnce)
{
    UnlockableObject& u = EscalatorObject();
    MakeLevel(100, {&u});
    Frames(1);
    EXPECT_EQ(Listed(), 0);
    // Two steps reach the unlock XP of 2.
    Steps(u, 2);
    EXPECT_EQ(Listed(), 1);
    u.UnlockObject(); // shown again: still one spawn point
    EXPECT_EQ(Listed(), 1);
}

TEST_F(EscalatorUnlockTest, AnEscalatorUnlockedBeforeIsASpawnPointBeforeTheFirstFrame)
{
    // 12 is the unlock XP of 2 plus 10, so the object counts as unlocked. It is stored before the
    // object is made, because the object reads its progress back while starting.
    save->SetUnlockableObjectProgress(ObjectType::Escalator1, 12);
    UnlockableObject& u = EscalatorObject();
    MakeLevel(100, {&u});
    Frames(1);
    EXPECT_EQ(Listed(), 1);
    EXPECT_EQ(missions->ObjectToUnlock(), nullptr);
    // There is no mission left to take the XP, so this must not unlock the escalator again and
    // list it twice.
    missions->UpdateMissionState(1);
    EXPECT_EQ(Listed(), 1);
}

} // namespace
