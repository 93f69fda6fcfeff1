/*
 * Checks the train fields added to the engine report and the tally that sums a score channel. The
 * report test brings a real train into the station, seats one passenger and compares a sample with
 * the live objects; the tally test needs no station and drives the channel by hand.
 */
#include <gtest/gtest.h>

#include "TrainTestSupport.h"
#include "engine/app/Report.h"
#include "game/trains/ScoreChannelTally.h"
#include "game/trains/TrainReport.h"

using namespace trains_test;

namespace
{

class TrainReportTest : public StationFixture
{
protected:
    // Contributors are static and outlive a test, so they are dropped here to keep later reports
    // free of these fields.
    ~TrainReportTest() override { engine::Report::ClearContributors(); }
};

TEST_F(TrainReportTest, SamplesCarryEachTrainAndTheStationFlag)
{
    engine::Report::ClearContributors();
    game::AddTrainReportFields();
    MakeLine(1, 1);
    ASSERT_TRUE(RunUntil([this] { return gm->isTrainInStation; }));
    game::TrainController* train = gm->OnStationTrain();
    train->wagons[0]->AddPeopleToWagon(TakePassenger({0, 1, 53}));
    // Longer than the 0.5 s door movement and shorter than the 2 s green, so the sample finds open
    // doors and a green light.
    Seconds(0.6f);
    engine::Report report;
    report.Sample();
    const engine::ReportValue& s = report.Samples().back();
    ASSERT_NE(s.Find("trains"), nullptr);
    ASSERT_EQ(s.Find("trains")->Items().size(), 1u);
    const engine::ReportValue& t = s.Find("trains")->Items()[0];
    EXPECT_DOUBLE_EQ(t.Find("x")->AsNumber(), train->GetTransform().Position().x);
    EXPECT_EQ(t.Find("light")->AsString(), "Green");
    EXPECT_TRUE(t.Find("doorsOpen")->AsBool());
    EXPECT_EQ(t.Find("aboard")->AsNumber(), 1);
    EXPECT_TRUE(s.Find("isTrainInStation")->AsBool());
    EXPECT_NE(s.Find("scoreEvents"), nullptr);
    EXPECT_NE(s.Find("scoreTotal"), nullptr);
}

TEST(ScoreChannelTallyTest, CountsRaisesAndAddsTheirCounts)
{
    game::ScoreEvent channel;
    game::ScoreChannelTally tally;
    tally.Listen(&channel);
    tally.Listen(&channel); // once only
    for (int count : {3, 0, 5})
    {
        channel.Count = count;
        channel.Raise();
    }
    channel.Raise(); // nothing pending: counted as a raise, adds nothing
    EXPECT_EQ(tally.Raises(), 4);
    EXPECT_EQ(tally.Total(), 8);
    game::ScoreEvent other;
    tally.Listen(&other);
    // Listening to another channel has to drop the first one: this 2 must leave the total at 3 + 0
    // + 5 = 8.
    channel.Count = 2;
    channel.Raise();
    EXPECT_EQ(tally.Raises(), 4);
    EXPECT_FALSE(channel.HasListener(&tally));
}

} // namespace
