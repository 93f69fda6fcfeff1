// Values, keys and the on-disk layout of the key-value store.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "StorageTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace
{

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogLevel;
using storage_test::LogRecorder;
using storage_test::RawDb;
using storage_test::ScratchDir;
using ValueType = KeyValueStore::ValueType;

// GoogleTest builds a new fixture object for each test, so a test starts with a new folder and a
// store without keys. The member order matters: m_path is built from m_dir and m_store from
// m_path, and destruction runs the other way, so the store closes before its folder is removed.
class KeyValueStoreTest : public ::testing::Test
{
protected:
    /// Closes the open store (if any) and opens the file again, as a restart would.
    KeyValueStore& Reopen()
    {
        // The old store has to go first. With the assignment alone, the new store would be
        // constructed while the old one was still open, which is not what a restart does. Any
        // reference to the old store dangles from here on.
        m_store.reset();
        m_store = std::make_unique<KeyValueStore>(m_path);
        return *m_store;
    }

    ScratchDir m_dir;
    // ScratchDir creates only its own folder, so neither "nested" nor "folder" exists until the
    // store is opened.
    fs::path m_path = m_dir / "nested" / "folder" / "prefs.sqlite";
    std::unique_ptr<KeyValueStore> m_store = std::make_unique<KeyValueStore>(m_path);
};

TEST_F(KeyValueStoreTest, OpensAFileInFoldersItCreates)
{
    EXPECT_TRUE(m_store->IsPersistent());
    EXPECT_EQ(m_store->Path(), m_path);
    // No value has been set yet, so opening alone must create the file.
    EXPECT_TRUE(fs::is_regular_file(m_path));
}

TEST_F(KeyValueStoreTest, IntsRoundTripInSessionAndAfterReopen)
{
    // The two limits show that the full int range survives, sign included.
    const int values[] = {
        0, 1, -1, 42, 1000000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        m_store->SetInt("int" + std::to_string(i), values[i]);
    // Pass 0 reads through the store that wrote the values, pass 1 through one that knows only the
    // file. The default 7 is not in the list, so a lost value cannot pass for a stored one.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(m_store->GetInt("int" + std::to_string(i), 7), values[i])
                << "value " << i << " pass " << pass;
        Reopen();
    }
}

TEST_F(KeyValueStoreTest, FloatsRoundTripExactlyInSessionAndAfterReopen)
{
    // Every float widens to a double exactly, so even 0.1f and 1/3 can come back bit for bit
    // through an SQL real. The list also holds the smallest normal and subnormal values and both
    // infinities. NaN has its own test, as it is unequal even to itself.
    const float values[] = {0.25f,
                            0.1f,
                            -1.5f,
                            1.0f / 3.0f,
                            0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        m_store->SetFloat("float" + std::to_string(i), values[i]);
    for (int pass = 0; pass < 2; ++pass)
    {
        // EXPECT_EQ compares without tolerance, so a value that went through rounded text would
        // fail here.
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(m_store->GetFloat("float" + std::to_string(i), 7.5f), values[i])
                << "value " << i << " pass " << pass;
        Reopen();
    }
}

TEST_F(KeyValueStoreTest, StringsRoundTripByteForByteInSessionAndAfterReopen)
{
    // The quotes and the SQL text would break a statement pasted together from strings. The value
    // with the NUL needs its explicit length of 10, because a plain literal would end at "nul"; it
    // fails if the store measures text by its terminator.
    const std::string values[] = {
        "",
        "hello",
        "trailing blank ",
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "ünïcödé ✓",
        std::string("nul\0inside", 10),
        std::string(20000, 'x'),
        R"({"EnableMusic":true,"MasterVolume":0.25})",
    };
    for (std::size_t i = 0; i < std::size(values); ++i)
        m_store->SetString("str" + std::to_string(i), values[i]);
    for (int pass = 0; pass < 2; ++pass)
    {
        // The default is not empty, so a stored empty string can be told from a missing key.
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(m_store->GetString("str" + std::to_string(i), "default"), values[i])
                << "value " << i << " pass " << pass;
        Reopen();
    }
}

TEST_F(KeyValueStoreTest, ReadingWithAnotherTypeGivesTheDefault)
{
    // Each key holds one type; every getter is tried on every key.
    m_store->SetInt("k_int", 5);
    m_store->SetFloat("k_float", 2.5f);
    m_store->SetString("k_string", "text");
    // The stored field decides which getter should succeed. For "k_int" the results are 5, -9.5f
    // and "dflt": even an int read as a float is not converted.
    const struct
    {
        const char* key;
        ValueType stored;
    } cases[] = {{"k_int", ValueType::Int}, {"k_float", ValueType::Float}, {"k_string", ValueType::String}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(m_store->GetInt(c.key, -9), c.stored == ValueType::Int ? 5 : -9);
        EXPECT_EQ(m_store->GetFloat(c.key, -9.5f), c.stored == ValueType::Float ? 2.5f : -9.5f);
        EXPECT_EQ(m_store->GetString(c.key, "dflt"), c.stored == ValueType::String ? "text" : "dflt");
        // HasKey ignores the type, so a key can exist while a getter of another type returns its
        // default.
        EXPECT_TRUE(m_store->HasKey(c.key));
    }
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValueAndItsType)
{
    m_store->SetInt("Key", 3);
    m_store->SetString("Key", "now a string");
    // The int 3 is gone, not kept beside the string: a key has one value and one type.
    EXPECT_EQ(m_store->GetInt("Key", -1), -1);
    EXPECT_EQ(m_store->GetString("Key"), "now a string");
    m_store->SetFloat("Key", 0.5f);
    // Reopening shows that the last type, float, reached the file along with its value.
    Reopen();
    EXPECT_EQ(m_store->GetString("Key", "gone"), "gone");
    EXPECT_EQ(m_store->GetFloat("Key"), 0.5f);
    // Three sets with three types leave one entry, since the key alone identifies it.
    EXPECT_EQ(m_store->Keys(), std::vector<std::string>{"Key"});
}

// The defaults are neither zero nor empty, so a getter that ignored its argument and returned a
// blank value would be caught.
TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault)
{
    EXPECT_FALSE(m_store->HasKey("absent"));
    EXPECT_EQ(m_store->GetInt("absent", 11), 11);
    EXPECT_EQ(m_store->GetFloat("absent", 1.25f), 1.25f);
    EXPECT_EQ(m_store->GetString("absent", "fallback"), "fallback");
}

TEST_F(KeyValueStoreTest, KeysAreStoredExactlyBlanksAndCaseIncluded)
{
    // Trimming or case folding would merge some of these keys, and the later set would win: if
    // blanks were cut, "TotalPlayedLevel" would read 101 or 102 instead of 100.
    const std::string keys[] = {
        "TotalPlayedLevel",         "TotalPlayedLevel ", " TotalPlayedLevel", "totalplayedlevel", "",
        "x'); DROP TABLE prefs; --"};
    // The empty key goes in as a default-made view, whose data() is null.
    auto view = [](const std::string& key)
    { return key.empty() ? std::string_view{} : std::string_view(key); };
    // Each key gets its index plus 100, so a wrong number tells which key was hit instead.
    for (std::size_t i = 0; i < std::size(keys); ++i)
        m_store->SetInt(view(keys[i]), static_cast<int>(i) + 100);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (std::size_t i = 0; i < std::size(keys); ++i)
            EXPECT_EQ(m_store->GetInt(view(keys[i]), -1), static_cast<int>(i) + 100) << "'" << keys[i] << "'";
        // std::string sorts by byte value, so the empty key comes first, then the one with the
        // leading blank, then capitals before small letters. Keys() must return this same order,
        // not a locale's.
        std::vector<std::string> expected(std::begin(keys), std::end(keys));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(m_store->Keys(), expected);
        Reopen();
    }
}

TEST_F(KeyValueStoreTest, DeleteKeyRemovesOnlyThatExactKey)
{
    m_store->SetInt("Level", 1);
    m_store->SetInt("Level ", 2);
    m_store->SetString("Name", "x");
    // Only the trailing blank tells this key from "Level", which must survive.
    m_store->DeleteKey("Level ");
    EXPECT_FALSE(m_store->HasKey("Level "));
    EXPECT_TRUE(m_store->HasKey("Level"));
    EXPECT_EQ(m_store->GetInt("Level ", -1), -1);
    // Deleting an absent key must leave the others as they are.
    m_store->DeleteKey("never there");
    Reopen();
    EXPECT_EQ(m_store->Keys(), (std::vector<std::string>{"Level", "Name"}));
    EXPECT_EQ(m_store->GetInt("Level"), 1);
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreForGood)
{
    m_store->SetInt("a", 1);
    m_store->SetFloat("b", 2.0f);
    m_store->SetString("c", "3");
    m_store->DeleteAll();
    EXPECT_TRUE(m_store->Keys().empty());
    EXPECT_FALSE(m_store->HasKey("a"));
    // The second look goes through a new store, so entries removed only in memory would show up
    // again here.
    Reopen();
    EXPECT_TRUE(m_store->Keys().empty());
    // An emptied store must still accept sets.
    m_store->SetInt("a", 4);
    EXPECT_EQ(m_store->GetInt("a"), 4);
}

TEST_F(KeyValueStoreTest, EntriesListTypesAndValuesAsTextInKeyOrder)
{
    // The keys are set out of order on purpose, so the sorted result must come from Entries().
    m_store->SetString("b_string", "hi there");
    // Widened to a double, 0.1f is about 0.10000000149. The expected text "0.1" therefore needs
    // formatting at float precision.
    m_store->SetFloat("c_float", 0.1f);
    m_store->SetInt("a_int", -42);
    m_store->SetFloat("d_float", 0.25f);
    const std::vector<KeyValueStore::Entry> entries = m_store->Entries();
    const struct
    {
        const char* key;
        ValueType type;
        const char* value;
        const char* typeName;
    } expected[] = {{"a_int", ValueType::Int, "-42", "int"},
                    {"b_string", ValueType::String, "hi there", "string"},
                    {"c_float", ValueType::Float, "0.1", "float"},
                    {"d_float", ValueType::Float, "0.25", "float"}};
    // This has to be an ASSERT, because the loop below indexes expected with the size of entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].type, expected[i].type) << expected[i].key;
        EXPECT_EQ(entries[i].value, expected[i].value);
        EXPECT_EQ(KeyValueStore::TypeName(entries[i].type), expected[i].typeName);
    }
}

TEST_F(KeyValueStoreTest, NaNIsRefusedWithAWarningAndTheOldValueStays)
{
    m_store->SetFloat("Volume", 0.75f);
    // The recorder starts after the valid set, so the counts below cover only what follows it.
    LogRecorder log;
    // SQLite turns a bound NaN into NULL, which the NOT NULL value column would reject, so the
    // setter has to handle it before it gets that far.
    m_store->SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m_store->GetFloat("Volume"), 0.75f);
    // Exactly one warning is wanted, and it must name the key so that the caller can be found.
    EXPECT_EQ(log.Find(LogLevel::Warning, {"Volume", "NaN"}).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(KeyValueStoreTest, FileHoldsExactlyThePrefsTableInWalMode)
{
    m_store->SetInt("i", 1);
    m_store->SetFloat("f", 1.5f);
    m_store->SetString("s", "x");
    // Read-only, so that looking cannot change the file; the default flags of RawDb would even
    // create a missing one. The store stays open meanwhile.
    RawDb raw(m_path, SQLITE_OPEN_READONLY);
    const auto schema = raw.Rows("SELECT type, name, sql FROM sqlite_master");
    // WITHOUT ROWID keeps the key in the table's own tree. An ordinary table with a text primary
    // key would add an automatic index as a second row here.
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_EQ(schema[0][0], "table");
    EXPECT_EQ(schema[0][1], "prefs");
    // SQLite keeps the text of the CREATE statement, so even a change of spacing in the column
    // list fails this comparison.
    EXPECT_EQ(schema[0][2],
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
              "('int','float','string')), value NOT NULL) WITHOUT ROWID");
    // WAL mode is recorded in the file itself, which is why another connection reports it.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // Values keep their SQL storage class, so the file reads naturally in the sqlite3 shell.
    EXPECT_EQ(raw.Rows("SELECT key, type, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{
                  {"f", "float", "real"}, {"i", "int", "integer"}, {"s", "string", "text"}}));
}

TEST_F(KeyValueStoreTest, ReadsRowsWrittenByAnotherProgram)
{
    // The store has already created the prefs table, which the raw insert relies on. It is closed
    // so that the rows arrive while no store is open.
    m_store.reset();
    {
        RawDb raw(m_path);
        // The CHECK covers only the type names and the value column has no declared type, so
        // SQLite accepts both misfits: 'Odd' holds text, and 'Big' is above the int maximum of
        // 2147483647.
        raw.Exec("INSERT INTO prefs VALUES ('Coins', 'int', 250), ('Volume', 'float', 0.5), "
                 "('Name', 'string', 'Ada'), ('Odd', 'int', 'not a number'), ('Big', 'int', 5000000000)");
    }
    KeyValueStore& store = Reopen();
    EXPECT_EQ(store.GetInt("Coins"), 250);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Ada");
    // Values that do not fit their type read as the default rather than as garbage.
    EXPECT_TRUE(store.HasKey("Odd"));
    EXPECT_EQ(store.GetInt("Odd", -3), -3);
    // Cutting 5000000000 to 32 bits would give 705032704, so the default proves a range check.
    EXPECT_EQ(store.GetInt("Big", -3), -3);
    // Entries list misfits as strings, so a report can parse every numeric entry as a number.
    const std::map<std::string, std::pair<ValueType, std::string>> expected = {
        {"Big", {ValueType::String, "5000000000"}},
        {"Coins", {ValueType::Int, "250"}},
        {"Name", {ValueType::String, "Ada"}},
        {"Odd", {ValueType::String, "not a number"}},
        {"Volume", {ValueType::Float, "0.5"}}};
    std::map<std::string, std::pair<ValueType, std::string>> listed;
    for (const KeyValueStore::Entry& entry : store.Entries())
        listed[entry.key] = {entry.type, entry.value};
    EXPECT_EQ(listed, expected);
}

TEST_F(KeyValueStoreTest, EverySetIsVisibleToASecondConnectionAtOnce)
{
    // Nothing waits for Save(): a second reader sees each value as soon as its setter returns.
    KeyValueStore other(m_path);
    // The other store was opened before this set, so a copy of the values taken at opening would
    // miss it.
    m_store->SetInt("Coins", 1);
    EXPECT_EQ(other.GetInt("Coins"), 1);
    m_store->SetString("Name", "Bo");
    EXPECT_EQ(other.GetString("Name"), "Bo");
    m_store->DeleteKey("Coins");
    EXPECT_FALSE(other.HasKey("Coins"));
}

TEST(KeyValueStoreMemoryTest, DefaultStoreWorksInMemoryAndWritesNoFile)
{
    KeyValueStore store;
    // Without a path there is nothing to persist, yet sets, gets and key listing work as with a
    // file.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.Path().empty());
    store.SetInt("a", 3);
    store.SetString("b", "x");
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.GetString("b"), "x");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(KeyValueStoreCurrentTest, CurrentFollowsSetCurrentAndFallsBackToMemory)
{
    // This expects that no earlier test in the process has left a store current. The address is
    // kept to check later that the same fallback object comes back.
    KeyValueStore& fallback = KeyValueStore::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    fallback.SetInt("CurrentTestKey", 9);
    EXPECT_EQ(KeyValueStore::Current().GetInt("CurrentTestKey"), 9);
    {
        KeyValueStore mine;
        // SetCurrent takes a plain pointer to a local object, so ownership stays with this scope.
        KeyValueStore::SetCurrent(&mine);
        EXPECT_EQ(&KeyValueStore::Current(), &mine);
        // The two stores share no data, so the key set in the fallback is not found here.
        EXPECT_FALSE(KeyValueStore::Current().HasKey("CurrentTestKey"));
        KeyValueStore::SetCurrent(nullptr);
        EXPECT_EQ(&KeyValueStore::Current(), &fallback);
        // Made current again so that the closing brace destroys a store that is still in use as
        // the current one.
        KeyValueStore::SetCurrent(&mine);
    }
    // A store that goes away stops being current instead of dangling.
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
    // The fallback outlives this test, so the key is removed for the sake of later tests in the
    // same process.
    fallback.DeleteKey("CurrentTestKey");
}

} // namespace
