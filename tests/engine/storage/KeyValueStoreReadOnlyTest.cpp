// A store the game can read but not write plays with its values and says progress will not be saved.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace
{

using engine::KeyValueStore;
using storage_test::LogRecorder;
using storage_test::RawDb;
using storage_test::ScratchDir;

// Another process writing to a store in rollback-journal mode holds a lock the game cannot pass.
TEST(KeyValueStoreReadOnlyTest, LockedStorePlaysWithItsValuesAndKeepsTheFileUntouched)
{
    ScratchDir dir;
    const auto path = dir / "prefs.sqlite";
    {
        KeyValueStore seed(path);
        seed.SetInt("NumberOfTrains", 2);
        seed.SetString("AudioSettings", "{}");
    }
    RawDb other(path);
    other.Exec("PRAGMA journal_mode=DELETE");
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("UPDATE prefs SET value = 9 WHERE key = 'NumberOfTrains'");

    LogRecorder log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("NumberOfTrains"), 2) << "the committed value, not the other's pending one";
    EXPECT_EQ(store.GetString("AudioSettings"), "{}");
    EXPECT_EQ(log.Find(engine::LogLevel::Warning, {"cannot write", "progress will not be saved"}).size(), 1u);

    store.SetInt("NumberOfTrains", 3);
    EXPECT_EQ(store.GetInt("NumberOfTrains"), 3) << "this run plays on";
    other.Exec("ROLLBACK");
    EXPECT_EQ(other.Rows("SELECT value FROM prefs WHERE key = 'NumberOfTrains'"),
              (std::vector<std::vector<std::string>>{{"2"}}))
        << "nothing was written to the file";
    EXPECT_TRUE(dir.NamesContaining("corrupt").empty()) << "a locked store is not damaged";
}

} // namespace
