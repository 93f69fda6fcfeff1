#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TrainTestSupport.h"

using namespace trains_test;
using game::LightStatus;
using game::TrainController;

namespace
{

// One train stopping at X = 0, leaving for X = -40 at 40 units/s; green 2 s, yellow 1 s,
// red 1 s, doors moving 0.5 s. Each timed step may land up to a few frames late.
class TrainRunTest : public StationFixture
{
protected:
    void SetUp() override
    {
        spawner = &MakeLine(1, 1);
        ASSERT_TRUE(RunUntil([this] { return gm->OnStationTrain() != nullptr; }));
        train = gm->OnStationTrain();
        ASSERT_NE(train, nullptr);
        for (auto& leaf : train->trainDoor->LeftDoor)
            closedLeft.push_back(leaf->LocalPosition().x);
        for (auto& leaf : train->trainDoor->RightDoor)
            closedRight.push_back(leaf->LocalPosition().x);
    }
    // How far the leaves of pair i stand from their closed places (left, right) in the train.
    std::pair<float, float> LeafOffset(std::size_t i) const
    {
        const auto& door = *train->trainDoor;
        return {door.LeftDoor[i]->LocalPosition().x - closedLeft[i],
                door.RightDoor[i]->LocalPosition().x - closedRight[i]};
    }
    float X() const { return train->GetTransform().Position().x; }

    game::TrainSpawner* spawner = nullptr;
    TrainController* train = nullptr;
    std::vector<float> closedLeft, closedRight;
};

TEST_F(TrainRunTest, GreenComesOnAfterTheArrivalStepNotWithinIt)
{
    EXPECT_EQ(train->currentLightStatus, LightStatus::Off);
    EXPECT_FALSE(train->trainFrontCollider->ActiveSelf());
    EXPECT_FALSE(gm->isTrainInStation);
    Frames(1);
    EXPECT_EQ(train->currentLightStatus, LightStatus::Green);
    EXPECT_TRUE(gm->isTrainInStation);
}

TEST_F(TrainRunTest, LightCycleDoorsAndStationStateFollowTheTimeline)
{
    // Seconds after arrival: red comes on at 3, the doors are shut and the train leaves at 3.5,
    // the lights go dark at 4, the train reaches the end at 4.5 and is sent in again at once.
    struct Row
    {
        float t;
        LightStatus light;
        float leftOffset, rightOffset;
        bool inStation, standing;
        float minX, maxX;
    };
    const Row rows[] = {
        {0.25f, LightStatus::Green, -1.5f, 1.5f, true, true, 0, 0}, // leaves half way
        {1.00f, LightStatus::Green, -3, 3, true, true, 0, 0},
        {2.50f, LightStatus::Yellow, -3, 3, true, true, 0, 0},
        {3.25f, LightStatus::Red, -1.5f, 1.5f, true, true, 0, 0}, // closing
        {3.75f, LightStatus::Red, 0, 0, true, false, -11, -7},    // 0.25 s into the departure
        {4.25f, LightStatus::Off, 0, 0, true, false, -31, -25},
        {4.75f, LightStatus::Off, 0, 0, false, false, 72, 80}, // sent in again
    };
    float now = 0;
    for (const Row& r : rows)
    {
        SCOPED_TRACE("t = " + std::to_string(r.t));
        Seconds(r.t - now);
        now = r.t;
        EXPECT_EQ(train->currentLightStatus, r.light);
        const auto [left, right] = LeafOffset(0);
        // Default easing: half time is not exactly half way.
        const float tol = std::abs(r.leftOffset) == 1.5f ? 0.9f : 0.01f;
        EXPECT_NEAR(left, r.leftOffset, tol);
        EXPECT_NEAR(right, r.rightOffset, tol);
        EXPECT_EQ(gm->isTrainInStation, r.inStation);
        EXPECT_EQ(gm->OnStationTrain() == train, r.standing);
        EXPECT_GE(X(), r.minX);
        EXPECT_LE(X(), r.maxX);
    }
}

TEST_F(TrainRunTest, AllDoorPairsOpenOnGreenAndCloseOnRed)
{
    Seconds(1.0f);
    for (std::size_t i = 0; i < closedLeft.size(); ++i)
    {
        EXPECT_NEAR(LeafOffset(i).first, -3, 0.01f);
        EXPECT_NEAR(LeafOffset(i).second, 3, 0.01f);
    }
    EXPECT_TRUE(train->wagonTriggerCollider->Enabled());
    Seconds(2.6f);
    for (std::size_t i = 0; i < closedLeft.size(); ++i)
    {
        EXPECT_NEAR(LeafOffset(i).first, 0, 0.01f);
        EXPECT_NEAR(LeafOffset(i).second, 0, 0.01f);
    }
}

TEST_F(TrainRunTest, BoardingTriggersAreOffFromDispatchUntilTheDoorsOpen)
{
    auto triggersOn = [this]
    {
        int on = 0;
        for (auto& w : train->wagons)
            on += w->GetComponent<engine::Collider>()->Enabled() ? 1 : 0;
        return on;
    };
    EXPECT_EQ(triggersOn(), 0);
    Frames(1);
    EXPECT_EQ(triggersOn(), static_cast<int>(train->wagons.size()));
    // Still on while it leaves; off again once it is sent in anew.
    Seconds(3.75f);
    EXPECT_EQ(triggersOn(), static_cast<int>(train->wagons.size()));
    Seconds(1.0f);
    EXPECT_EQ(triggersOn(), 0);
}

TEST_F(TrainRunTest, DoorsClosedEarlyLeaveOnceAndRedDoesNotCloseThemAgain)
{
    int leaves = 0;
    game::TrainSpawner::OnTrainLeaveStation.Add(train, [&leaves] { ++leaves; });
    Seconds(1.0f);
    train->trainDoor->Close();
    Seconds(0.6f);
    EXPECT_LT(X(), 0);
    // The end of the line at 2.5, sent in again; red comes on at 3 during the new approach.
    Seconds(1.6f);
    EXPECT_EQ(train->currentLightStatus, LightStatus::Red);
    EXPECT_NEAR(LeafOffset(0).first, 0, 0.01f);
    EXPECT_NEAR(LeafOffset(0).second, 0, 0.01f);
    EXPECT_EQ(leaves, 1);
    EXPECT_GT(X(), 0);
    EXPECT_EQ(train->onReceiveToDestination.Count(), 1u); // the new run's arrival only
}

TEST_F(TrainRunTest, DepartureTakesDistanceOverSpeed)
{
    ASSERT_TRUE(RunUntil([this] { return X() < 0; }));
    const float start = rt.GetClock().time;
    ASSERT_TRUE(RunUntil([this] { return X() == 80; }));
    // 40 units at 40 units/s.
    EXPECT_NEAR(rt.GetClock().time - start, 1.0f, 2 * k_Dt);
}

class RainModeTest : public StationFixture
{
};

TEST_F(RainModeTest, TrainRunsThroughWithDoorsOpenAndNeverStops)
{
    MakeLine(1, 1, game::SpawnMode::RainMode);
    Seconds(1.05f);
    auto* train = Trains()[0];
    const float leftClosed = -0.75f;
    EXPECT_NEAR(train->trainDoor->LeftDoor[0]->LocalPosition().x, leftClosed - 3, 1e-4f);
    EXPECT_TRUE(train->wagonTriggerCollider->Enabled());
    float lastX = train->GetTransform().Position().x;
    bool stopped = false, lit = false, standing = false;
    // 120 units at 20 units/s, then sent in again.
    for (int f = 0; f < static_cast<int>(6.5f / k_Dt); ++f)
    {
        Frames(1);
        const float x = train->GetTransform().Position().x;
        if (x == lastX && x != 80) stopped = true;
        lit = lit || train->currentLightStatus != LightStatus::Off;
        standing = standing || gm->OnStationTrain() != nullptr || gm->isTrainInStation;
        lastX = x;
    }
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(lit);
    EXPECT_FALSE(standing);
    EXPECT_GE(train->GetTransform().Position().x, 60); // second pass under way
    // Opened once for good: later passes leave the leaves where they are.
    EXPECT_NEAR(train->trainDoor->LeftDoor[0]->LocalPosition().x, leftClosed - 3, 1e-4f);
    EXPECT_TRUE(train->trainDoor->isOnRainMode);
}

} // namespace
