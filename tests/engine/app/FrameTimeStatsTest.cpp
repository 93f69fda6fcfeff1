/*
 * Checks frame statistics two ways: an object fed period and work time in seconds that reports
 * milliseconds as JSON, and static helpers over plain lists.
 */
#include <gtest/gtest.h>

#include "engine/app/FrameTimeStats.h"

namespace
{

using engine::FrameTimeStats;

TEST(FrameTimeStatsTest, MedianAndWorstOfTheWindowLoopsFrames)
{
    FrameTimeStats stats(4);
    // Five frames pass through a window of four: the count still reaches 5, and the 0.050 s frame
    // is recent enough to remain, giving 50 ms, or 25 ms of work.
    for (double period : {0.016, 0.017, 0.016, 0.050, 0.016})
        stats.Add(period, period / 2);
    const std::string json = stats.ToValue().ToJson();
    EXPECT_EQ(stats.Frames(), 5u);
    EXPECT_DOUBLE_EQ(FrameTimeStats::Percentile({0.016, 0.017, 0.016, 0.050, 0.016}, 0.5), 0.016);
    EXPECT_DOUBLE_EQ(FrameTimeStats::Worst({0.016, 0.050}), 0.050);
    EXPECT_NEAR(FrameTimeStats::Mean({0.016, 0.017, 0.016, 0.050, 0.016}), 0.023, 1e-12);
    EXPECT_NE(json.find("\"worstMs\":50"), std::string::npos) << json;
    EXPECT_NE(json.find("\"workWorstMs\":25"), std::string::npos) << json;
}

TEST(FrameTimeStatsTest, NoFramesGiveZerosNotGarbage)
{
    EXPECT_EQ(FrameTimeStats::Mean({}), 0);
    EXPECT_EQ(FrameTimeStats::Percentile({}, 0.95), 0);
    EXPECT_EQ(FrameTimeStats::Worst({}), 0);
    EXPECT_NE(FrameTimeStats(0).ToValue().ToJson().find("\"frames\":0"), std::string::npos);
}

} // namespace
