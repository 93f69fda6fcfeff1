// Extra trains: one unlocked in an earlier level is hidden at the start (it already belongs to the
// stored train count); the unlock stores one more train at once, and the line gets it once the
// display train has waited 2 s and rolled off for 1 s.
#include <memory>
#include <vector>

#include "LevelFixture.h"
#include "game/level/TrainUnlock.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/TrainTestSupport.h"

using namespace game;

namespace
{

// The display train is made at x 30 and ends here, so its roll covers 70 units.
constexpr float k_EndX = -40;
const engine::Vector3 k_UnlockAt{30, 0.5f, 70};

// Tests write the stored values first, then build the line and the unlock, then the level, and run
// a frame before looking at the result.
class TrainUnlockTest : public leveltest::LevelFixture
{
protected:
    // A line with `slots` parking places; how many trains it makes comes from the store.
    TrainSpawner& MakeLine(int slots)
    {
        return Make<TrainSpawner>("Line",
                                  [&](TrainSpawner& s)
                                  {
                                      s.m_EndDestinationX = k_EndX;
                                      // Equal bounds shrink the range to one point, so chance
                                      // plays no part in the destination.
                                      s.minDestinationX = s.maxDestinationX = 0;
                                      s.trainPrefab.Reset(&trainTemplate);
                                      for (int i = 0; i < slots; ++i)
                                      {
                                          engine::SceneObject* p = engine::SceneObject::Create(
                                              "Park " + std::to_string(i), &s.GetTransform());
                                          // Parking places lie 20 apart along x: 100 for the
                                          // first, 120 for the second.
                                          p->GetTransform().SetPosition({100.0f + 20 * i, 0.5f, 53});
                                          s.spawnPoints.emplace_back(&p->GetTransform());
                                          // `data` owns the TrainData and the line gets a bare
                                          // pointer. Growing the vector moves the unique_ptrs but
                                          // not the objects they own, so pointers handed out
                                          // earlier stay valid. Places and data are added in step,
                                          // so index i means the same slot in both lists.
                                          data.push_back(trains_test::MakeData({}));
                                          s.trainsData.emplace_back(data.back().get());
                                      }
                                  });
    }
    TrainUnlock& MakeTrainUnlock(float unlockXP)
    {
        return Make<TrainUnlock>("Train Unlock",
                                 [&](TrainUnlock& u)
                                 {
                                     Dress(u, ObjectType::Train2, unlockXP);
                                     u.m_OriginalTemplate.Reset(&displayTemplate);
                                     u.GetTransform().SetPosition(k_UnlockAt);
                                 });
    }
    // A train is in either list depending on whether it is in use, so only the sum tells how many
    // the line has.
    static int LineTrains(const TrainSpawner& s)
    {
        return static_cast<int>(s.unUsedTrains.size() + s.usingTrains.size());
    }

    std::vector<std::unique_ptr<TrainData>> data;
    leveltest::CodeTemplate trainTemplate{"Train", [this](engine::SceneObject& o)
                                          { trains_test::BuildTrain(o, &score); }};
    // The display train made at the unlock; recorded so its flight can be watched.
    std::vector<engine::SceneObject*> displays;
    // The builder puts nothing on the object and only notes it, so the size of `displays` is the
    // number of display trains made so far.
    leveltest::CodeTemplate displayTemplate{"Display Train",
                                            [this](engine::SceneObject& o) { displays.push_back(&o); }};
};

// `stored` is progress saved before the level starts, to be compared with a requirement of 5.
struct StoredCase
{
    float stored;
    bool hidden;
};
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << "stored " << c.stored << (c.hidden ? ", hidden" : ", shown");
}

class TrainUnlockStoredTest : public TrainUnlockTest, public ::testing::WithParamInterface<StoredCase>
{
};

// The stored count of 2 already includes the extra train, so start-up must neither raise it nor
// give the line a third one, hidden or not.
TEST_P(TrainUnlockStoredTest, OneUnlockedBeforeHidesItsWholeObjectAndAddsNoTrain)
{
    const StoredCase& c = GetParam();
    save->SetNumberOfTrains(2);
    save->SetUnlockableObjectProgress(ObjectType::Train2, c.stored);
    TrainSpawner& line = MakeLine(2);
    TrainUnlock& unlock = MakeTrainUnlock(5);
    MakeLevel(100, {&unlock});
    Frames(1);
    EXPECT_EQ(unlock.GetObject().ActiveSelf(), !c.hidden);
    // An object unlocked earlier is no longer offered as the next goal, and with no other in the
    // level the goal is null.
    EXPECT_EQ(missions->ObjectToUnlock(), c.hidden ? nullptr : &unlock);
    EXPECT_EQ(save->NumberOfTrains(), 2);
    EXPECT_EQ(LineTrains(line), 2);
    EXPECT_TRUE(displays.empty());
}

// The limit is inclusive: 4.9 of 5 still shows the object, exactly 5 hides it. 15 is 10 above the
// requirement, the same margin the test below finds stored after an unlock.
INSTANTIATE_TEST_SUITE_P(Stored, TrainUnlockStoredTest,
                         ::testing::Values(StoredCase{0, false}, StoredCase{4.9f, false}, StoredCase{5, true},
                                           StoredCase{15, true}));

TEST_F(TrainUnlockTest, AnUnlockStoresATrainAtOnceAndTheLineGetsItAboutThreeSecondsLater)
{
    save->SetNumberOfTrains(1);
    // One stored train on a line with two places leaves a place free for the unlocked one.
    TrainSpawner& line = MakeLine(2);
    TrainUnlock& unlock = MakeTrainUnlock(2);
    MakeLevel(100, {&unlock});
    Frames(1);
    ASSERT_EQ(missions->ObjectToUnlock(), &unlock);
    ASSERT_EQ(LineTrains(line), 1);

    // The requirement is 2: the first step brings the progress to 1 and changes nothing, the
    // second reaches 2 and unlocks.
    missions->UpdateMissionState(1);
    EXPECT_EQ(save->NumberOfTrains(), 1);
    missions->UpdateMissionState(1);
    EXPECT_TRUE(unlock.isOpen);
    EXPECT_EQ(save->NumberOfTrains(), 2);
    EXPECT_FALSE(unlock.m_LockedObject->ActiveSelf());
    // Stored progress ends at 12 for a requirement of 2, well past the limit, so a later level
    // finds the object already unlocked.
    EXPECT_FLOAT_EQ(save->GetUnlockableObjectProgress(ObjectType::Train2), 12);
    ASSERT_EQ(displays.size(), 1u);
    engine::Transform& display = displays[0]->GetTransform();
    EXPECT_EQ(display.Position(), k_UnlockAt);

    // It grows in from nothing, then waits where it was made.
    Frames(1);
    EXPECT_LT(display.LocalScale().x, 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(display.LocalScale().x, 1, 1e-4);
    // 0.6 s and 1.3 s, plus the single frame before them, leave the display train just short of
    // the end of its 2 s wait, so x has not changed.
    Seconds(1.3f); // 1.9 s after the unlock
    EXPECT_FLOAT_EQ(display.Position().x, k_UnlockAt.x);
    EXPECT_EQ(LineTrains(line), 1);
    Seconds(1.0f); // 2.9 s: still rolling off
    EXPECT_GT(display.Position().x, k_EndX);
    EXPECT_EQ(LineTrains(line), 1);
    // The wait (2 s) and the roll (1 s) are both over, and only now does the line's total go from
    // 1 to 2.
    Seconds(0.2f); // 3.1 s
    EXPECT_FLOAT_EQ(display.Position().x, k_EndX);
    EXPECT_EQ(LineTrains(line), 2);
    EXPECT_EQ(save->NumberOfTrains(), 2) << "the stored count was raised once, at the unlock";
}

} // namespace
