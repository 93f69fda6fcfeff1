/*
 * Checks what SaveManager writes to the key-value store, under which exact keys, and what its
 * getters return for absent, out-of-range or wrongly typed data. The fixture creates the manager
 * on a scene object, and the tests reach the same store directly through Store() to plant raw
 * values or look at what was written. Reopening prefs stands for a restart of the game, so values
 * read afterwards must have been persisted. Tables of member functions and lambdas let one test
 * body cover many properties. The later fixtures also listen to the log, because unusable stored
 * data must be reported once and left in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Log.h"
#include "game/framework/SaveManager.h"
#include "game/framework/StoredRecordUtils.h"

using namespace game;
using engine::KeyValueStore;

namespace
{

class SaveManagerTest : public framework_test::FrameworkFixture
{
protected:
    // The manager belongs to its scene object, so the fixture keeps a plain pointer and never
    // deletes it.
    SaveManagerTest() { save = &engine::SceneObject::Create("Save")->AddComponent<SaveManager>(); }
    // Looks the store up at each call, so that after prefs.Reopen() a test gets the store that is
    // open now.
    KeyValueStore& Store() { return *prefs.store; }
    SaveManager* save;
};

// Describes one integer setting: its stored key, the value on a fresh install, its accessors and
// how the getter maps a raw stored value.
struct IntProperty
{
    const char* name;
    // The exact stored text, including a trailing blank where there is one. Trimming it would
    // address a different entry.
    std::string_view key;
    int fresh;
    std::function<int(const SaveManager&)> get;
    std::function<void(SaveManager&, int)> set;
    // Values the getter gives back for a stored one (the stored station names a scene or is 1; counts
    // are clamped to what they can mean).
    std::function<int(int)> read = [](int v) { return v; };
};

// Models a getter with a lower bound only. That is enough here because the values these tests
// write stay below the upper limits that are checked further down, such as 64 for the trains.
std::function<int(int)> AtLeast(int lo)
{
    return [lo](int v) { return std::max(v, lo); };
}

const std::vector<IntProperty>& IntProperties()
{
    // A function-local static is built on first use, so the table does not depend on the
    // initialization order of globals.
    static const std::vector<IntProperty> all = {
        {"LevelProgress", "LevelProgress", 0, &SaveManager::LevelProgress, &SaveManager::SetLevelProgress,
         AtLeast(0)},
        {"TotalLevel", "TotalPlayedLevel ", 1, &SaveManager::TotalLevel, &SaveManager::SetTotalLevel,
         AtLeast(1)},
        {"Currency", "Currency", 0, &SaveManager::Currency, &SaveManager::SetCurrency, AtLeast(0)},
        {"NumberOfTrains", "NumberOfTrains", 1, &SaveManager::NumberOfTrains, &SaveManager::SetNumberOfTrains,
         AtLeast(1)},
        {"XP", "Xp", 0, &SaveManager::XP, &SaveManager::SetXP, AtLeast(0)},
        {"QualityLevel", "QualityLevel", 0, &SaveManager::QualityLevel, &SaveManager::SetQualityLevel,
         AtLeast(0)},
        {"Tutorial", "TutorialPassed", 0, &SaveManager::Tutorial, &SaveManager::SetTutorial},
        {"PlayingStation", "PlayingStation ", 1, &SaveManager::PlayingStation,
         &SaveManager::SetPlayingStation, [](int v) { return v == 1 || v == 2 ? v : 1; }},
        {"ObjectToUnlockIndex", "UnlockingObjectIndex ", 0, &SaveManager::ObjectToUnlockIndex,
         &SaveManager::SetObjectToUnlockIndex, AtLeast(0)},
    };
    return all;
}

class SaveManagerIntTest : public SaveManagerTest, public ::testing::WithParamInterface<IntProperty>
{
};

// Setters store the raw number and getters do the limiting. For the station, 42 is therefore found
// in the store while the getter returns 1; for the level progress, -7 reads as 0.
TEST_P(SaveManagerIntTest, FreshInstallReadsTheDefaultAndAWriteSurvivesARestart)
{
    const IntProperty& p = GetParam();
    EXPECT_EQ(p.get(*save), p.fresh);
    // Reading a missing value must not create the entry, or a default would become
    // indistinguishable from a saved value.
    EXPECT_FALSE(Store().HasKey(p.key));
    p.set(*save, 42);
    prefs.Reopen();
    EXPECT_EQ(prefs.store->GetInt(p.key, -1), 42) << "stored under \"" << p.key << "\"";
    EXPECT_EQ(p.get(*save), p.read(42));
    // One value below every lower bound in the table and one that each property accepts unchanged.
    for (int v : {-7, 2})
    {
        p.set(*save, v);
        EXPECT_EQ(p.get(*save), p.read(v));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SaveManagerIntTest, ::testing::ValuesIn(IntProperties()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, SatisfactionIsAFloatDefaultingTo99)
{
    EXPECT_FLOAT_EQ(save->Satisfaction(), 99.0f);
    // 33.75 has an exact binary form and lies within the 0 to 100 range, so neither rounding nor
    // clamping can alter it.
    save->SetSatisfaction(33.75f);
    prefs.Reopen();
    EXPECT_FLOAT_EQ(prefs.store->GetFloat("Satisfaction", 0), 33.75f);
    EXPECT_FLOAT_EQ(save->Satisfaction(), 33.75f);
}

// Pairs a key that ends in a blank with its trimmed twin, to show that the two are separate
// entries.
struct BlankKeyCase
{
    const char* name;
    std::string_view withBlank;
    std::string_view withoutBlank;
    std::function<int(const SaveManager&)> get;
    std::function<void(SaveManager&, int)> set;
};

class SaveManagerBlankKeyTest : public SaveManagerTest, public ::testing::WithParamInterface<BlankKeyCase>
{
};

TEST_P(SaveManagerBlankKeyTest, KeyWithoutTheTrailingBlankIsAnotherKey)
{
    const BlankKeyCase& c = GetParam();
    const int fresh = c.get(*save);
    // A value planted under the trimmed key must neither be read by the getter nor be overwritten
    // by the setter, so 77 is still there at the end.
    Store().SetInt(c.withoutBlank, 77);
    EXPECT_EQ(c.get(*save), fresh);
    c.set(*save, 2);
    EXPECT_EQ(Store().GetInt(c.withBlank, -1), 2);
    EXPECT_EQ(Store().GetInt(c.withoutBlank, -1), 77);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveManagerBlankKeyTest,
    ::testing::Values(BlankKeyCase{"PlayingStation", "PlayingStation ", "PlayingStation",
                                   &SaveManager::PlayingStation, &SaveManager::SetPlayingStation},
                      BlankKeyCase{"UnlockingObjectIndex", "UnlockingObjectIndex ", "UnlockingObjectIndex",
                                   &SaveManager::ObjectToUnlockIndex, &SaveManager::SetObjectToUnlockIndex},
                      BlankKeyCase{"TotalPlayedLevel", "TotalPlayedLevel ", "TotalPlayedLevel",
                                   &SaveManager::TotalLevel, &SaveManager::SetTotalLevel}),
    [](const auto& info) { return std::string(info.param.name); });

// The default is also 0, so the value alone cannot tell whether the player ever chose a level. The
// answer has to come from the presence of the key.
TEST_F(SaveManagerTest, QualityLevelCountsAsSavedOnceWrittenWhateverTheValue)
{
    EXPECT_FALSE(save->IsQualityLevelSaved());
    EXPECT_EQ(save->QualityLevel(), 0);
    save->SetQualityLevel(0);
    EXPECT_TRUE(save->IsQualityLevelSaved());
}

class SaveManagerTutorialTest : public SaveManagerTest,
                                public ::testing::WithParamInterface<std::pair<int, bool>>
{
};

// The setting is stored as an integer but is not treated as a truth value: 2 and -1 are nonzero
// and still mean not passed.
TEST_P(SaveManagerTutorialTest, TutorialIsPassedOnlyForExactlyOne)
{
    save->SetTutorial(GetParam().first);
    EXPECT_EQ(save->IsTutorialPassed(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Values, SaveManagerTutorialTest,
                         ::testing::Values(std::pair{0, false}, std::pair{1, true}, std::pair{2, false},
                                           std::pair{-1, false}));

TEST_F(SaveManagerTest, FreshInstallHasNoTutorialAndDefaultAudioSettings)
{
    EXPECT_FALSE(save->IsTutorialPassed());
    const AudioSettings a = save->LoadAudioSettings();
    EXPECT_TRUE(a.EnableMusic);
    EXPECT_TRUE(a.EnableSfx);
    EXPECT_FLOAT_EQ(a.MasterVolume, 0.25f);
}

TEST_F(SaveManagerTest, UnlockProgressIsKeptPerObjectUnderItsName)
{
    // The key of Escalator1 is spelled differently from its enumerator. Progress is stored under
    // that spelling, so correcting it would lose what players have already saved.
    const std::vector<std::pair<ObjectType, std::string_view>> types = {{ObjectType::Train1, "Train1"},
                                                                        {ObjectType::Train2, "Train2"},
                                                                        {ObjectType::Escalator1, "Esclator1"},
                                                                        {ObjectType::Gate1, "Gate1"},
                                                                        {ObjectType::Gate2, "Gate2"}};
    for (const auto& [type, key] : types)
    {
        EXPECT_EQ(ObjectTypeName(type), key);
        EXPECT_FLOAT_EQ(save->GetUnlockableObjectProgress(type), 0.0f) << key;
    }
    // Each type gets its own value, 2.5 for the first up to 6.5 for the fifth, so two types
    // sharing a key would be noticed. The second loop rebuilds the same sequence after the
    // restart.
    float v = 1.5f;
    for (const auto& [type, key] : types)
        save->SetUnlockableObjectProgress(type, v += 1);
    prefs.Reopen();
    v = 1.5f;
    for (const auto& [type, key] : types)
    {
        v += 1;
        EXPECT_FLOAT_EQ(prefs.store->GetFloat(key, -1), v) << key;
        EXPECT_FLOAT_EQ(save->GetUnlockableObjectProgress(type), v) << key;
    }
    save->SetUnlockableObjectProgress(static_cast<ObjectType>(99), 5);
    EXPECT_FALSE(Store().HasKey(""));
}

// Compares the whole text, which fixes the member names, their order, the lack of spaces and the
// short form of the volume.
TEST_F(SaveManagerTest, DefaultAudioSettingsAreStoredAsCompactJson)
{
    save->SaveAudioSettings(AudioSettings{});
    EXPECT_EQ(Store().GetString("AudioSettings"),
              R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})");
}

class AudioSettingsRoundTripTest : public SaveManagerTest, public ::testing::WithParamInterface<AudioSettings>
{
};

TEST_P(AudioSettingsRoundTripTest, SavedSettingsReadBackAfterARestart)
{
    save->SaveAudioSettings(GetParam());
    prefs.Reopen();
    const AudioSettings back = save->LoadAudioSettings();
    EXPECT_EQ(back.EnableMusic, GetParam().EnableMusic);
    EXPECT_EQ(back.EnableSfx, GetParam().EnableSfx);
    // Exact equality is intended. Values such as 0.7, 0.1 and one third have no exact binary form,
    // so the stored text must carry enough digits to give back the identical float.
    EXPECT_EQ(back.MasterVolume, GetParam().MasterVolume);
}

INSTANTIATE_TEST_SUITE_P(Values, AudioSettingsRoundTripTest,
                         ::testing::Values(AudioSettings{false, true, 0.7f}, AudioSettings{true, false, 0.0f},
                                           AudioSettings{false, false, 1.0f}, AudioSettings{true, true, 0.1f},
                                           AudioSettings{true, true, 1.0f / 3}));

// Raw text placed in the store, the settings expected from it, and whether the log must mention
// the record.
struct StoredTextCase
{
    const char* name;
    const char* text;
    AudioSettings expected;
    bool logged;
};

class AudioSettingsBadTextTest : public SaveManagerTest, public ::testing::WithParamInterface<StoredTextCase>
{
protected:
    AudioSettingsBadTextTest()
    {
        // The sink is shared by the whole program and captures this fixture, so the destructor has
        // to remove it before logLines goes away.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view msg) { logLines.emplace_back(msg); });
    }
    ~AudioSettingsBadTextTest() override { engine::Log::SetSink(nullptr); }
    std::vector<std::string> logLines;
};

TEST_P(AudioSettingsBadTextTest, WhatCannotBeReadKeepsItsDefault)
{
    const StoredTextCase& c = GetParam();
    Store().SetString("AudioSettings", c.text);
    const AudioSettings a = save->LoadAudioSettings();
    EXPECT_EQ(a.EnableMusic, c.expected.EnableMusic);
    EXPECT_EQ(a.EnableSfx, c.expected.EnableSfx);
    EXPECT_FLOAT_EQ(a.MasterVolume, c.expected.MasterVolume);
    // Only lines that name the record count, so unrelated log output cannot satisfy or break the
    // check.
    bool named = false;
    for (const auto& line : logLines)
        named = named || line.find("AudioSettings") != std::string::npos;
    EXPECT_EQ(named, c.logged);
}

// Members are judged one by one: with a text volume, both switches still read false and only the
// volume falls back to 0.25. A missing member is reported, while an unknown extra one is ignored
// silently. An array is rejected as a whole, even though its values would fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSettingsBadTextTest,
    ::testing::Values(StoredTextCase{"NotJson", "loud please", {true, true, 0.25f}, true},
                      StoredTextCase{"NotAnObject", "[false, false, 1]", {true, true, 0.25f}, true},
                      StoredTextCase{
                          "MissingMembers", R"({"EnableMusic":false})", {false, true, 0.25f}, true},
                      StoredTextCase{"WrongType",
                                     R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":"max"})",
                                     {false, false, 0.25f},
                                     true},
                      StoredTextCase{"ExtraMemberIgnored",
                                     R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.5,"Theme":1})",
                                     {false, true, 0.5f},
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, ClearedRecordReadsAsDefaults)
{
    save->SaveAudioSettings(AudioSettings{false, false, 0.9f});
    // Removes the entry itself instead of writing defaults, so the next load behaves as on a fresh
    // install.
    StoredRecordUtils::Clear(SaveManager::k_AudioSettings);
    EXPECT_FALSE(Store().HasKey("AudioSettings"));
    EXPECT_TRUE(save->LoadAudioSettings().EnableMusic);
}

TEST_F(SaveManagerTest, InstanceIsTheLatestCreatedUntilItIsDestroyed)
{
    EXPECT_EQ(SaveManager::Instance(), save);
    SaveManager& later = engine::SceneObject::Create("Save2")->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(), &later);
    engine::SceneObject::Destroy(&later.GetObject());
    // Destroy only schedules the removal. Without this flush the second manager would still exist
    // and hold the slot.
    rt.FlushDestroyed();
    // The slot is not handed back to the earlier one; it reads none.
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

// Whatever a hand edit or a damaged file left in the store, the game reads a value it can use.
class SaveManagerStoredInputTest : public SaveManagerTest
{
protected:
    SaveManagerStoredInputTest()
    {
        // Counts warnings only, but remembers the latest message of any level for use in failure
        // output and key checks.
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view msg)
            {
                warnings += level == engine::LogLevel::Warning;
                last = msg;
            });
    }
    ~SaveManagerStoredInputTest() override { engine::Log::SetSink(nullptr); }
    int warnings = 0;
    std::string last;
};

// Results are compared as double, which holds every int and float value exactly, so one table can
// serve both kinds of getter.
struct OutOfRangeCase
{
    const char* name;
    std::function<void(KeyValueStore&)> store;
    std::function<double(const SaveManager&)> read;
    double expected;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the structure.
void PrintTo(const OutOfRangeCase& c, std::ostream* os)
{
    *os << c.name;
}
class StoredRangeTest : public SaveManagerStoredInputTest,
                        public ::testing::WithParamInterface<OutOfRangeCase>
{
};

TEST_P(StoredRangeTest, OutOfRangeValueIsClampedWithOneWarningAndKept)
{
    const OutOfRangeCase& c = GetParam();
    c.store(Store());
    // A copy taken before reading, so the later comparison shows whether a getter changed the
    // store.
    const auto before = Store().Entries();
    EXPECT_DOUBLE_EQ(c.read(*save), c.expected);
    // The second read must give the same clamped value but stay quiet. Getters may be called
    // often, and a warning on each call would flood the log.
    EXPECT_DOUBLE_EQ(c.read(*save), c.expected);
    EXPECT_EQ(warnings, 1) << last;
    ASSERT_EQ(Store().Entries().size(), before.size());
    EXPECT_EQ(Store().Entries()[0].value, before[0].value) << "reading never rewrites the store";
}

constexpr int k_IntMax = std::numeric_limits<int>::max();
constexpr int k_IntMin = std::numeric_limits<int>::min();

// Finite values go to the nearest limit: a satisfaction of -100000 becomes 0 and 3e38 becomes 100.
// An infinite value has no usable magnitude and reads as the default instead, so minus infinity
// gives 99, not 0. An unknown station is not clamped either; 7 reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredRangeTest,
    ::testing::Values(
        OutOfRangeCase{"SatisfactionFarBelowZero", [](auto& s) { s.SetFloat("Satisfaction", -100000); },
                       [](auto& m) { return m.Satisfaction(); }, 0},
        OutOfRangeCase{"SatisfactionHuge", [](auto& s) { s.SetFloat("Satisfaction", 3e38f); },
                       [](auto& m) { return m.Satisfaction(); }, 100},
        OutOfRangeCase{"SatisfactionInfinite", [](auto& s) { s.SetFloat("Satisfaction", -INFINITY); },
                       [](auto& m) { return m.Satisfaction(); }, 99},
        OutOfRangeCase{"TrainsHuge", [](auto& s) { s.SetInt("NumberOfTrains", k_IntMax); },
                       [](auto& m) { return m.NumberOfTrains(); }, 64},
        OutOfRangeCase{"TrainsNone", [](auto& s) { s.SetInt("NumberOfTrains", 0); },
                       [](auto& m) { return m.NumberOfTrains(); }, 1},
        OutOfRangeCase{"MissionIndexHuge", [](auto& s) { s.SetInt("UnlockingObjectIndex ", k_IntMax); },
                       [](auto& m) { return m.ObjectToUnlockIndex(); }, 1000000},
        OutOfRangeCase{"LevelProgressNegative", [](auto& s) { s.SetInt("LevelProgress", k_IntMin); },
                       [](auto& m) { return m.LevelProgress(); }, 0},
        OutOfRangeCase{"TotalLevelZero", [](auto& s) { s.SetInt("TotalPlayedLevel ", 0); },
                       [](auto& m) { return m.TotalLevel(); }, 1},
        OutOfRangeCase{"XpNegative", [](auto& s) { s.SetInt("Xp", -3); }, [](auto& m) { return m.XP(); }, 0},
        OutOfRangeCase{"StationUnknown", [](auto& s) { s.SetInt("PlayingStation ", 7); },
                       [](auto& m) { return m.PlayingStation(); }, 1},
        OutOfRangeCase{"UnlockProgressNegative", [](auto& s) { s.SetFloat("Gate1", -5); },
                       [](auto& m) { return m.GetUnlockableObjectProgress(ObjectType::Gate1); }, 0},
        OutOfRangeCase{"UnlockProgressInfinite", [](auto& s) { s.SetFloat("Train2", INFINITY); },
                       [](auto& m) { return m.GetUnlockableObjectProgress(ObjectType::Train2); }, 0},
        OutOfRangeCase{"VolumeAboveOne",
                       [](auto& s) {
                           s.SetString("AudioSettings",
                                       R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":7})");
                       },
                       [](auto& m) { return m.LoadAudioSettings().MasterVolume; }, 1},
        OutOfRangeCase{"VolumeNegative",
                       [](auto& s) {
                           s.SetString("AudioSettings",
                                       R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":-1})");
                       },
                       [](auto& m) { return m.LoadAudioSettings().MasterVolume; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry stored with a type the getter cannot use, plus two writes: one that repeats the
// fallback and one that really differs from it.
struct WrongTypeCase
{
    const char* name;
    std::string_view key;
    std::function<void(KeyValueStore&)> store;
    std::function<double(const SaveManager&)> read;
    double fallback;
    std::function<void(SaveManager&)> writeFallback; // what the game writes when nothing changed
    std::function<void(SaveManager&)> change;        // a real change
};
void PrintTo(const WrongTypeCase& c, std::ostream* os)
{
    *os << c.name;
}
class StoredTypeTest : public SaveManagerStoredInputTest, public ::testing::WithParamInterface<WrongTypeCase>
{
};

// The game may write back what it has just read. If that is merely the fallback, the unreadable
// entry must survive, so "three" stays after the train count is set to 1 and is replaced only when
// it is set to 2.
TEST_P(StoredTypeTest, WrongTypeReadsTheDefaultWarnsOnceAndSurvivesUntilChanged)
{
    const WrongTypeCase& c = GetParam();
    c.store(Store());
    // Copied as a string because the entry is overwritten later. Each case stores exactly one
    // entry, so index 0 is the one under test.
    const std::string stored = Store().Entries().at(0).value;
    EXPECT_DOUBLE_EQ(c.read(*save), c.fallback);
    EXPECT_DOUBLE_EQ(c.read(*save), c.fallback);
    EXPECT_EQ(warnings, 1);
    // The warning has to name the key, or nobody could find the damaged entry.
    EXPECT_NE(last.find(std::string(c.key)), std::string::npos) << last;
    c.writeFallback(*save);
    EXPECT_EQ(Store().Entries().at(0).value, stored) << "the unread value is kept";
    c.change(*save);
    EXPECT_NE(Store().Entries().at(0).value, stored) << "a real change is stored";
}

// Covers both directions of mismatch, text where a number belongs and a number where text or a
// float belongs. An integer 4 under a float key is not converted; it reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredTypeTest,
    ::testing::Values(
        WrongTypeCase{"TrainsAsText", "NumberOfTrains",
                      [](auto& s) { s.SetString("NumberOfTrains", "three"); },
                      [](auto& m) { return m.NumberOfTrains(); }, 1, [](auto& m) { m.SetNumberOfTrains(1); },
                      [](auto& m) { m.SetNumberOfTrains(2); }},
        WrongTypeCase{"SatisfactionAsText", "Satisfaction",
                      [](auto& s) { s.SetString("Satisfaction", "happy"); },
                      [](auto& m) { return m.Satisfaction(); }, 99, [](auto& m) { m.SetSatisfaction(99); },
                      [](auto& m) { m.SetSatisfaction(60); }},
        WrongTypeCase{"AudioSettingsAsInt", "AudioSettings", [](auto& s) { s.SetInt("AudioSettings", 3); },
                      [](auto& m) { return m.LoadAudioSettings().MasterVolume; }, 0.25,
                      [](auto& m) { m.SaveAudioSettings(AudioSettings{}); },
                      [](auto& m) {
                          m.SaveAudioSettings(AudioSettings{false, true, 0.25f});
                      }},
        WrongTypeCase{"ProgressAsInt", "Esclator1", [](auto& s) { s.SetInt("Esclator1", 4); },
                      [](auto& m) { return m.GetUnlockableObjectProgress(ObjectType::Escalator1); }, 0,
                      [](auto& m) { m.SetUnlockableObjectProgress(ObjectType::Escalator1, 0); },
                      [](auto& m) { m.SetUnlockableObjectProgress(ObjectType::Escalator1, 10); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What has already been reported is remembered per opened store. The bad text survives the
// reopening, so the first read afterwards warns once more, making 2 in total.
TEST_F(SaveManagerStoredInputTest, ReopenedStoreWarnsAgain)
{
    Store().SetString("NumberOfTrains", "three");
    save->NumberOfTrains();
    prefs.Reopen();
    save->NumberOfTrains();
    EXPECT_EQ(warnings, 2);
}

} // namespace
