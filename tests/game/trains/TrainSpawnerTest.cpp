/*
 * Checks how the spawner creates, parks and sends in trains. MakeLine builds the line, the stepped
 * frames let the spawner run, and the tests compare its two lists, unUsedTrains and usingTrains,
 * with the trains' real positions. Dispatches are not reported by the spawner here but recognised
 * from a train's jump to X = 80. Tests that loop over several set-ups give each pass its own
 * Runtime, so that trains of an earlier pass are not found again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "TrainTestSupport.h"

using namespace trains_test;
using game::TrainController;

namespace
{

class TrainSpawnerTest : public StationFixture
{
protected:
    // Runs `seconds` and returns the trains in the order they were sent in (a train counts as
    // sent when it jumps to the entry point).
    std::vector<TrainController*> DispatchOrder(float seconds)
    {
        std::vector<TrainController*> order;
        std::vector<float> lastX;
        for (int f = 0; f < static_cast<int>(seconds / k_Dt); ++f)
        {
            Frames(1);
            auto trains = Trains();
            // New entries start at 0, which is not the entry X, so a train first seen at 80 still
            // counts. The index pairs a train with its last X, so Trains() has to keep its order
            // between frames.
            lastX.resize(trains.size(), 0);
            for (std::size_t i = 0; i < trains.size(); ++i)
            {
                const float x = trains[i]->GetTransform().Position().x;
                // Only the change to 80 counts; a train that stays there for several frames is
                // listed once.
                if (x == 80 && lastX[i] != 80) order.push_back(trains[i]);
                lastX[i] = x;
            }
        }
        return order;
    }
};

TEST_F(TrainSpawnerTest, StoredCountIsClampedToTheSceneSlotsWithAWarning)
{
    // The expected number is the stored one held between 1 and the slots, and 0 without slots: 5
    // stored with 3 slots gives 3 and a warning, while -1 means no store and gives 1 silently.
    struct Case
    {
        int slots, stored, trains;
        bool warns;
    };
    // A stored 0 already reads as 1 (the progress store clamps and warns itself).
    for (const Case c : {Case{3, 0, 1, false}, Case{3, 1, 1, false}, Case{3, 3, 3, false},
                         Case{3, 5, 3, true}, Case{2, -1, 1, false}, Case{0, 2, 0, true}})
    {
        SCOPED_TRACE("slots " + std::to_string(c.slots) + ", stored " + std::to_string(c.stored));
        engine::Runtime local;
        warnings.clear();
        // The sink must be in place before the line is built and run, or the clamping warning
        // would be missed.
        CaptureWarnings();
        auto& spawner = MakeLine(c.slots, c.stored);
        Frames(1);
        EXPECT_EQ(static_cast<int>(Trains().size()), c.trains);
        EXPECT_EQ(spawner.m_NumberOfTrains, c.trains);
        EXPECT_EQ(!warnings.empty(), c.warns);
        // Nothing to send is no crash: the first dispatch finds no train.
        Seconds(1.5f);
        EXPECT_EQ(spawner.usingTrains.size(), c.trains > 0 ? 1u : 0u);
    }
}

TEST_F(TrainSpawnerTest, TrainsAreParkedAtTheirSlotsWithTheirDataAndSentInAfterOneSecond)
{
    auto& spawner = MakeLine(2, 2);
    Frames(1);
    auto trains = Trains();
    ASSERT_EQ(trains.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(spawner.unUsedTrains[i]->GetTransform().Position(), spawner.spawnPoints[i]->Position());
        EXPECT_EQ(spawner.unUsedTrains[i]->trainData.Get(), data[i].get());
    }
    // With the frame above this makes 58 frames, about 0.97 s; the next 6 reach 1.07 s, so the two
    // checks enclose the one-second dispatch.
    Seconds(0.95f);
    EXPECT_TRUE(spawner.usingTrains.empty());
    Seconds(0.1f);
    ASSERT_EQ(spawner.usingTrains.size(), 1u);
    const engine::Vector3 p = spawner.usingTrains[0]->GetTransform().Position();
    // The entry X, with the parking place's height and track.
    EXPECT_EQ(p, engine::Vector3(80, 0.5f, 53));
}

TEST_F(TrainSpawnerTest, OneTrainIsSentAgainTheMomentItReachesTheEndOfTheLine)
{
    auto& spawner = MakeLine(1, -1);
    const auto order = DispatchOrder(40);
    ASSERT_GE(order.size(), 3u);
    for (TrainController* t : order)
        EXPECT_EQ(t, order[0]);
    // Handed over before it parked itself: listed once parked and once in service.
    ASSERT_EQ(spawner.unUsedTrains.size(), 1u);
    EXPECT_EQ(spawner.unUsedTrains[0].Get(), order[0]);
    EXPECT_GE(spawner.usingTrains.size(), 1u);
    EXPECT_EQ(spawner.usingTrains[0].Get(), order[0]);
}

TEST_F(TrainSpawnerTest, TwoTrainsTakeStrictTurnsAndThreeNeverRepeatTheOneThatLeft)
{
    for (int count : {2, 3})
    {
        SCOPED_TRACE(std::to_string(count) + " trains");
        engine::Runtime local;
        MakeLine(count, count);
        const auto order = DispatchOrder(90);
        ASSERT_GE(order.size(), 6u);
        for (std::size_t i = 1; i < order.size(); ++i)
            EXPECT_NE(order[i], order[i - 1]) << "dispatch " << i;
        // With two trains, barring a repeat already forces A, B, A, B. With three the order stays
        // open, and only the set below demands that each one gets a turn.
        if (count == 2)
        {
            for (std::size_t i = 2; i < order.size(); ++i)
                EXPECT_EQ(order[i], order[i - 2]);
        }
        EXPECT_EQ(std::set<TrainController*>(order.begin(), order.end()).size(),
                  static_cast<std::size_t>(count));
    }
}

TEST_F(TrainSpawnerTest, StopSpawnLetsTheTrainInServiceFinishAndSendsNoOther)
{
    // 0.5 s lies before the first dispatch and 4 s after it. Both expect one train at the end of
    // the line, so the first dispatch goes ahead even when the stop is set early.
    for (float stopAt : {0.5f, 4.0f})
    {
        SCOPED_TRACE("stopSpawn at " + std::to_string(stopAt));
        engine::Runtime local;
        auto& spawner = MakeLine(2, 2);
        Seconds(stopAt);
        spawner.stopSpawn = true;
        Seconds(30);
        EXPECT_TRUE(spawner.usingTrains.empty());
        EXPECT_EQ(spawner.unUsedTrains.size(), 2u);
        const auto trains = Trains();
        const int atEnd = static_cast<int>(std::count_if(trains.begin(), trains.end(),
                                                         [](TrainController* t)
                                                         { return t->GetTransform().Position().x == -40; }));
        // The other train is still at its parking place, at X = 100 or 120.
        EXPECT_EQ(atEnd, 1);
        EXPECT_FALSE(gm->isTrainInStation);
    }
}

TEST_F(TrainSpawnerTest, AddNewTrainTakesTheSlotAfterTheParkedOnes)
{
    auto& spawner = MakeLine(3, 2);
    Seconds(1.1f);
    ASSERT_EQ(spawner.unUsedTrains.size(), 1u);
    spawner.AddNewTrain();
    ASSERT_EQ(spawner.unUsedTrains.size(), 2u);
    // One of the two trains has left by 1.1 s, so one is parked and the new train gets index 1 for
    // both place and data, not the unused third slot.
    TrainController* added = spawner.unUsedTrains[1].Get();
    EXPECT_EQ(added->GetTransform().Position(), spawner.spawnPoints[1]->Position());
    EXPECT_EQ(added->trainData.Get(), data[1].get());
    EXPECT_EQ(spawner.m_NumberOfTrains, 2);
}

TEST_F(TrainSpawnerTest, AddNewTrainWithoutAFreeSlotAddsNothingAndWarns)
{
    auto& spawner = MakeLine(1, 1);
    Frames(1);
    // Capturing starts after the line is up, so the single warning counted can only come from
    // AddNewTrain. One frame in, the train is still parked and holds the only slot.
    CaptureWarnings();
    spawner.AddNewTrain();
    EXPECT_EQ(Trains().size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

} // namespace
