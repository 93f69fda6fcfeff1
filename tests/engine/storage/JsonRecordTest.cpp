// Small records as compact JSON: writing, reading back, and keeping defaults for what is missing or wrong.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "StorageTestSupport.h"
#include "engine/storage/JsonRecord.h"

namespace
{

using engine::JsonRecord;
using engine::LogLevel;
using storage_test::LogRecorder;

/// A record like the game's settings, every kind of field once, bound on construction.
struct Settings
{
    bool EnableMusic = true;
    bool EnableSfx = true;
    // A quarter has an exact binary form, so the default can be compared and written without
    // rounding.
    float MasterVolume = 0.25f;
    int Level = 1;
    std::string Name = "guest";
    JsonRecord record;

    // Each Field call ties a name to a member of this object, so the record reads and writes the
    // live values. Fields are written in the order of these calls; reordering them changes the
    // expected texts.
    Settings()
    {
        record.Field("EnableMusic", EnableMusic)
            .Field("EnableSfx", EnableSfx)
            .Field("MasterVolume", MasterVolume)
            .Field("Level", Level)
            .Field("Name", Name);
    }
    // The record is bound to this object's own members. A copied record would still refer to the
    // members of the source, so copying is ruled out.
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The record is left out, so the five values alone decide. Floats compare exactly, which the
    // round trip test relies on.
    bool operator==(const Settings& o) const
    {
        return EnableMusic == o.EnableMusic && EnableSfx == o.EnableSfx && MasterVolume == o.MasterVolume &&
               Level == o.Level && Name == o.Name;
    }
};

class JsonRecordTest : public ::testing::Test
{
protected:
    Settings m_settings;
    // Never loaded into; it supplies the expected value wherever a member must keep its default.
    const Settings m_defaults;
    LogRecorder m_log;
};

TEST_F(JsonRecordTest, WritesCompactJsonInFieldOrder)
{
    EXPECT_EQ(m_settings.record.ToJson(),
              R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25,"Level":1,"Name":"guest"})");
    m_settings.EnableMusic = false;
    // The quotes inside the value must come out as \" in the JSON; the expected text is a raw
    // string, so its backslashes are literal characters.
    m_settings.Name = "say \"hi\"";
    EXPECT_EQ(m_settings.record.ToJson(),
              R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25,"Level":1,"Name":"say \"hi\""})");
}

TEST_F(JsonRecordTest, FloatsAreWrittenInTheirShortestForm)
{
    // The float 0.1f is really about 0.10000000149. Printing it as a double would show such
    // digits, while 0.1 is the shortest text that reads back as the same float. A whole number
    // keeps one decimal, as in 100.0.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{0.25f, "0.25"}, {0.1f, "0.1"}, {0.3f, "0.3"},
                 {0.7f, "0.7"},   {1.5f, "1.5"}, {100.0f, "100.0"}};
    for (const auto& c : cases)
    {
        m_settings.MasterVolume = c.value;
        const std::string json = m_settings.record.ToJson();
        // The comma pins the end of the number, so 0.10000000149 does not pass as 0.1. It is there
        // because Level follows MasterVolume in the field order.
        EXPECT_NE(json.find(std::string("\"MasterVolume\":") + c.text + ","), std::string::npos) << json;
    }
}

TEST_F(JsonRecordTest, RoundTripsEveryFieldExactly)
{
    // Values at the edges: 1/3 has no finite form, max and denorm_min are the ends of the positive
    // float range, and the integers include both limits. The strings cover empty text, multi-byte
    // characters, escapes, a control byte and a long run.
    const struct
    {
        bool music;
        bool sfx;
        float volume;
        int level;
        std::string name;
    } cases[] = {
        {false, true, 0.0f, 0, ""},
        {true, false, 1.0f / 3.0f, -7, "Ünïcode ✓ and \"quotes\" and \\ and \n newline"},
        {false, false, std::numeric_limits<float>::max(), std::numeric_limits<int>::max(), "x"},
        {true, true, std::numeric_limits<float>::denorm_min(), std::numeric_limits<int>::min(), "\t\x01"},
        {true, true, 0.1f, 42, std::string(5000, 'z')},
    };
    for (const auto& c : cases)
    {
        m_settings.EnableMusic = c.music;
        m_settings.EnableSfx = c.sfx;
        m_settings.MasterVolume = c.volume;
        m_settings.Level = c.level;
        m_settings.Name = c.name;
        const std::string json = m_settings.record.ToJson();
        // A new object is loaded because m_settings already holds the expected values and would
        // hide a field that was not read.
        Settings loaded;
        EXPECT_TRUE(loaded.record.FromJson(json, "Settings")) << json;
        EXPECT_TRUE(loaded == m_settings) << json;
    }
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

struct PartialCase
{
    const char* name;
    const char* json;
    const char* member; // the one member that is missing or wrong, and keeps its default
};

void PrintTo(const PartialCase& c, std::ostream* os)
{
    *os << c.name;
}

class JsonRecordPartialTest : public JsonRecordTest, public ::testing::WithParamInterface<PartialCase>
{
};

TEST_P(JsonRecordPartialTest, KeepsTheDefaultOfOneBadMemberAndReadsTheRest)
{
    const PartialCase& c = GetParam();
    // False says that some member could not be read, not that the call did nothing: the four good
    // members have been applied by then.
    EXPECT_FALSE(m_settings.record.FromJson(c.json, "Settings"));
    const std::string member = c.member;
    // Every member but the bad one was read from the text (which differs from all defaults).
    EXPECT_EQ(m_settings.EnableMusic, member == "EnableMusic" ? m_defaults.EnableMusic : false);
    EXPECT_EQ(m_settings.EnableSfx, member == "EnableSfx" ? m_defaults.EnableSfx : false);
    EXPECT_EQ(m_settings.MasterVolume, member == "MasterVolume" ? m_defaults.MasterVolume : 0.5f);
    // In the FractionForInt case Level is 2.5, so it stays at 1 while the others become false,
    // false, 0.5 and Ada.
    EXPECT_EQ(m_settings.Level, member == "Level" ? m_defaults.Level : 9);
    EXPECT_EQ(m_settings.Name, member == "Name" ? m_defaults.Name : "Ada");
    EXPECT_EQ(m_log.Find(LogLevel::Warning, {"Settings", "\"" + member + "\""}).size(), 1u);
    // One warning in total, so the good members drew no complaint of their own.
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
}

// Numbers have to fit their type: 1e300 exceeds the float maximum of about 3.4e38, and 3000000000
// the int maximum of 2147483647. Nothing is converted to make it fit: 2.5 is not rounded, and 0 is
// not taken for false.
INSTANTIATE_TEST_SUITE_P(
    Members, JsonRecordPartialTest,
    ::testing::Values(
        PartialCase{"MissingBool", R"({"EnableSfx":false,"MasterVolume":0.5,"Level":9,"Name":"Ada"})",
                    "EnableMusic"},
        PartialCase{"MissingFloat", R"({"EnableMusic":false,"EnableSfx":false,"Level":9,"Name":"Ada"})",
                    "MasterVolume"},
        PartialCase{"MissingString",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":9})", "Name"},
        PartialCase{"NumberForBool",
                    R"({"EnableMusic":false,"EnableSfx":0,"MasterVolume":0.5,"Level":9,"Name":"Ada"})",
                    "EnableSfx"},
        PartialCase{"StringForFloat",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":"loud","Level":9,"Name":"Ada"})",
                    "MasterVolume"},
        PartialCase{"FloatTooLargeForFloat",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":1e300,"Level":9,"Name":"Ada"})",
                    "MasterVolume"},
        PartialCase{"FractionForInt",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":2.5,"Name":"Ada"})",
                    "Level"},
        PartialCase{
            "IntTooLarge",
            R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":3000000000,"Name":"Ada"})",
            "Level"},
        PartialCase{
            "IntTooSmall",
            R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":-3000000000,"Name":"Ada"})",
            "Level"},
        PartialCase{"NullForString",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":9,"Name":null})",
                    "Name"},
        PartialCase{"ObjectForString",
                    R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5,"Level":9,"Name":{"a":1}})",
                    "Name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonRecordTest, AcceptsWholeNumbersForFloatsAndIgnoresUnknownMembers)
{
    // The members come in the reverse of the field order, so they are found by name and not by
    // position. Extra is skipped without a warning and without turning the result to false.
    EXPECT_TRUE(m_settings.record.FromJson(
        R"({"Extra":[1,2],"Name":"Bo","Level":-4,"MasterVolume":1,"EnableSfx":false,"EnableMusic":false})",
        "Settings"));
    EXPECT_EQ(m_settings.MasterVolume, 1.0f);
    EXPECT_EQ(m_settings.Level, -4);
    EXPECT_EQ(m_settings.Name, "Bo");
    EXPECT_FALSE(m_settings.EnableMusic);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(JsonRecordTest, TextThatIsNotAJsonObjectKeepsAllDefaultsAndWarns)
{
    // Three kinds of bad text: broken syntax, valid JSON whose top value is not an object, and
    // bytes that are not UTF-8. The third and fourth texts contain a readable EnableMusic, which
    // still must not be applied: the text counts as a whole or not at all.
    const char* texts[] = {"{",
                           "not json",
                           R"({"EnableMusic":false,})",
                           R"({"EnableMusic":false} trailing)",
                           "[1, 2]",
                           "null",
                           "42",
                           R"("EnableMusic")",
                           "\xff\xfe{}"};
    for (const char* text : texts)
    {
        // The log is cleared and the settings are made anew for each text, so the single warning
        // below belongs to this text.
        m_log.Clear();
        Settings settings;
        EXPECT_FALSE(settings.record.FromJson(text, "AudioSettings")) << text;
        EXPECT_TRUE(settings == m_defaults) << text;
        EXPECT_EQ(m_log.Find(LogLevel::Warning, {"AudioSettings"}).size(), 1u) << text;
    }
}

TEST_F(JsonRecordTest, EmptyTextMeansNothingStoredYet)
{
    // The result is false and the defaults stay, just as for broken text; the difference is that
    // no warning is logged.
    EXPECT_FALSE(m_settings.record.FromJson("", "Settings"));
    EXPECT_TRUE(m_settings == m_defaults);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(JsonRecordTest, BindingANameAgainReplacesTheEarlierBinding)
{
    int first = 1;
    int second = 2;
    JsonRecord record;
    // Both directions now use the second variable, and the name appears once in the text. Reading
    // 5 leaves the first variable at 1, as the record no longer refers to it.
    record.Field("Value", first).Field("Value", second);
    EXPECT_EQ(record.ToJson(), R"({"Value":2})");
    EXPECT_TRUE(record.FromJson(R"({"Value":5})", "Rebound"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 5);
}

} // namespace
