// The run report: in memory for tests, streamed to its file for runs, so long runs hold no history.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Report.h"
#include "engine/core/Runtime.h"

namespace
{

namespace fs = std::filesystem;

// Gives each test its own folder and a contributor that counts its calls. As n goes up by one per
// call, the numbers in a report show how often and in what order the contributors were asked.
class ReportTest : public ::testing::Test
{
protected:
    ReportTest()
    {
        m_dir = fs::temp_directory_path() / ("mf-report-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        engine::Report::AddContributor([this](engine::ReportValue& s)
                                       { s.Set("n", static_cast<long long>(++n)); });
    }
    ~ReportTest() override
    {
        // The contributor captures this and is held statically, so it has to go before the fixture
        // does.
        engine::Report::ClearContributors();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path Path(const char* name) const { return m_dir / name; }
    // The parser throws on malformed JSON, so a report cut short fails the test here.
    static nlohmann::json Read(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    engine::Runtime rt;
    long long n = 0;

private:
    fs::path m_dir;
};

TEST_F(ReportTest, StreamedReportHoldsOnlyTheLatestSampleAndWritesThemAll)
{
    engine::Report report;
    std::string error;
    ASSERT_TRUE(report.Open(Path("r.json").string(), error)) << error;
    for (int i = 0; i < 500; ++i)
    {
        report.Sample();
        // With a file open, each new sample replaces the last one in memory; the 500 read back
        // below come from the file.
        ASSERT_EQ(report.Samples().size(), 1u);
    }
    EXPECT_EQ(report.Samples().back().Find("n")->ToJson(), "500");
    report.Finish();
    ASSERT_TRUE(report.Write(Path("r.json").string(), error)) << error;
    const nlohmann::json r = Read(Path("r.json"));
    ASSERT_EQ(r["samples"].size(), 500u);
    EXPECT_EQ(r["samples"][0]["n"], 1);
    EXPECT_EQ(r["samples"][499]["n"], 500);
    // Finish asks the contributors once more, so the final entry is call 501 after 500 samples.
    EXPECT_EQ(r["final"]["n"], 501);
    EXPECT_TRUE(r["prefs"].is_object());
}

TEST_F(ReportTest, InMemoryReportMatchesTheStreamedOne)
{
    // Without Open the samples stay in memory until Write. Three samples and the final entry make
    // four calls.
    engine::Report kept;
    for (int i = 0; i < 3; ++i)
        kept.Sample();
    kept.Finish();
    std::string error;
    ASSERT_TRUE(kept.Write(Path("kept.json").string(), error)) << error;
    const nlohmann::json r = Read(Path("kept.json"));
    EXPECT_EQ(r["samples"].size(), 3u);
    EXPECT_EQ(r["final"]["n"], 4);
}

TEST_F(ReportTest, StreamNeverFinishedLeavesNoHalfFile)
{
    {
        // The report goes out of scope without Finish, and its destructor has to remove the file
        // that was there while streaming.
        engine::Report report;
        std::string error;
        ASSERT_TRUE(report.Open(Path("cut.json").string(), error)) << error;
        report.Sample();
        EXPECT_TRUE(fs::exists(Path("cut.json")));
    }
    EXPECT_FALSE(fs::exists(Path("cut.json")));
}

TEST_F(ReportTest, UnwritableReportPathFailsWhenOpened)
{
    engine::Report report;
    std::string error;
    // The parent folder does not exist; the error must come from Open, before a long run has been
    // spent on a report that cannot be saved.
    EXPECT_FALSE(report.Open((Path("missing") / "r.json").string(), error));
    EXPECT_NE(error.find("missing/r.json"), std::string::npos) << error;
    EXPECT_FALSE(report.Open(Path("").string(), error)) << "a folder is no report file";
}

} // namespace
