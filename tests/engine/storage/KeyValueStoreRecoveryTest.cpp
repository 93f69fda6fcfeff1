// What the store does with damaged files, unusable paths and a process killed right after a set.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <random>
#include <regex>

#include "StorageTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace
{

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogLevel;
using storage_test::LogRecorder;
using storage_test::RawDb;
using storage_test::ReadBytes;
using storage_test::ScratchDir;
using storage_test::WriteBytes;

// Appends with += because / would insert a separator: prefs.sqlite and -wal give prefs.sqlite-wal,
// the name under which SQLite looks for the sidecar.
fs::path WithSuffix(const fs::path& path, std::string_view suffix)
{
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// The C++ standard fixes the output of mt19937 for a given seed, so a case gets the same garbage
// on each run, and different seeds give contents that can be told apart.
std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

/// Main files moved aside next to `name` (sidecars left out), e.g. prefs.sqlite.corrupt-20261223T041500Z.
std::vector<std::string> MovedAsideMainFiles(const ScratchDir& dir, const std::string& name)
{
    std::vector<std::string> found;
    // The dots in the name are escaped first so that they match literal dots only. The optional
    // group at the end admits a counter such as -1 after the time.
    const std::regex pattern(std::regex_replace(name, std::regex(R"(\.)"), R"(\.)") +
                             R"(\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    // The match must cover the whole file name, so names that go on with -wal or -shm drop out
    // here.
    for (const std::string& file : dir.NamesContaining(".corrupt-"))
        if (std::regex_match(file, pattern)) found.push_back(file);
    return found;
}

// ---------------------------------------------------------------------------------------------------------
// Damaged files: each is moved aside untouched, a warning names both paths, and a fresh store works.

struct DamageCase
{
    const char* name;
    // Leaves the damaged file at the path and must have closed it on return, because the store
    // opens it next.
    void (*make)(const fs::path& path);
    bool freshStoreIsEmpty; // false where some rows may be carried over
};

void MakeRandomBytes(const fs::path& path)
{
    WriteBytes(path, RandomBytes(8192, 1234));
}

void MakeText(const fs::path& path)
{
    std::string text;
    // About 3 KB, well beyond the 100 byte header of a database, so the content and not the length
    // gives this file away; MakeTinyText covers the short one.
    for (int i = 0; i < 100; ++i)
        text += "this is a note, not a database\n";
    WriteBytes(path, text);
}

void MakeTinyText(const fs::path& path)
{
    WriteBytes(path, "oops");
}

void MakeHeaderThenGarbage(const fs::path& path)
{
    // The explicit length of 16 keeps the literal's closing zero byte, which is part of the
    // signature of an SQLite file. With 4080 more bytes the file is 4096 long, and everything
    // after the signature is garbage.
    WriteBytes(path, std::string("SQLite format 3", 16) + RandomBytes(4080, 99));
}

void MakeTruncatedStore(const fs::path& path)
{
    {
        KeyValueStore store(path);
        // 300 values of 200 bytes make about 60 KB, enough for many pages, so cutting the file in
        // half removes whole pages of rows.
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    // Cut only after the store has closed at the end of the scope above. The first half keeps an
    // intact header, so some rows may still be readable, which is why this case does not demand an
    // empty fresh store.
    fs::resize_file(path, fs::file_size(path) / 2);
}

// A sound database whose prefs table was not made by the store. It is treated like a damaged file,
// and its Coins row is not carried over, as the case expects an empty fresh store.
void MakeForeignPrefsTable(const fs::path& path)
{
    RawDb raw(path);
    raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('Coins', 5)");
}

// The name prefs exists but belongs to a view, which SQLite does not let anyone insert into, so
// looking for the name alone would not be enough.
void MakeViewNamedPrefs(const fs::path& path)
{
    RawDb raw(path);
    raw.Exec("CREATE TABLE other (x); CREATE VIEW prefs AS SELECT x FROM other");
}

void MakeGarbageWithSidecars(const fs::path& path)
{
    WriteBytes(path, RandomBytes(4096, 7));
    // Sidecars have to move along with the main file: a stale -wal left behind would lie next to
    // the fresh store under the very name SQLite looks for.
    WriteBytes(WithSuffix(path, "-wal"), "stale wal bytes " + RandomBytes(600, 8));
    WriteBytes(WithSuffix(path, "-shm"), "stale shm bytes " + RandomBytes(600, 9));
}

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase>
{
protected:
    // Must stay above m_path, which is built from it: members are initialised in the order of
    // declaration.
    ScratchDir m_dir;
    fs::path m_path = m_dir / "prefs.sqlite";
};

TEST_P(DamagedStoreTest, IsMovedAsideWithAWarningAndAFreshStoreWorks)
{
    GetParam().make(m_path);
    // The file and its -wal must arrive untouched; the -shm is only an index SQLite rebuilds.
    std::map<std::string, std::string> before; // "" / "-wal" -> bytes
    // Read before the store opens, since opening moves the files. A missing -wal gets no entry, so
    // just the files that were there are compared later.
    for (const char* suffix : {"", "-wal"})
        if (fs::exists(WithSuffix(m_path, suffix))) before[suffix] = ReadBytes(WithSuffix(m_path, suffix));
    const bool hadShm = fs::exists(WithSuffix(m_path, "-shm"));

    LogRecorder log;
    {
        // The store closes at the end of this scope, so the reopening further down shows what
        // reached the disk and not what this object remembered.
        KeyValueStore store(m_path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), m_path);
        if (GetParam().freshStoreIsEmpty)
        {
            EXPECT_TRUE(store.Keys().empty());
        }
        store.SetInt("AfterRecovery", 77);
        EXPECT_EQ(store.GetInt("AfterRecovery"), 77);
    }

    const std::vector<std::string> moved = MovedAsideMainFiles(m_dir, "prefs.sqlite");
    // Stops the test on a mismatch, because front() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(moved.size(), 1u) << "files moved aside";
    const fs::path aside = m_dir / moved.front();
    for (const auto& [suffix, bytes] : before)
        EXPECT_EQ(ReadBytes(WithSuffix(aside, suffix)), bytes) << "content of '" << suffix << "' kept";
    if (hadShm)
    {
        EXPECT_TRUE(fs::exists(WithSuffix(aside, "-shm")));
    }
    // The quote after each path matters: the original path is also the beginning of the new one,
    // so without it a message naming just the new path would satisfy both.
    EXPECT_EQ(log.Find(LogLevel::Warning, {m_path.string() + "'", aside.string() + "'"}).size(), 1u)
        << log.All();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.All();

    // The fresh store is a good one: it reopens without complaint and kept the value.
    log.Clear();
    KeyValueStore again(m_path);
    EXPECT_EQ(again.GetInt("AfterRecovery"), 77);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // Still one file, so the fresh store was not itself taken for a damaged one.
    EXPECT_EQ(MovedAsideMainFiles(m_dir, "prefs.sqlite").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamageCase{"RandomBytes", MakeRandomBytes, true},
                                           DamageCase{"Text", MakeText, true},
                                           DamageCase{"TinyText", MakeTinyText, true},
                                           DamageCase{"HeaderThenGarbage", MakeHeaderThenGarbage, true},
                                           DamageCase{"TruncatedStore", MakeTruncatedStore, false},
                                           DamageCase{"ForeignPrefsTable", MakeForeignPrefsTable, true},
                                           DamageCase{"ViewNamedPrefs", MakeViewNamedPrefs, true},
                                           DamageCase{"GarbageWithSidecars", MakeGarbageWithSidecars, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RecoveryTest : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    fs::path m_path = m_dir / "prefs.sqlite";
};

TEST_F(RecoveryTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne)
{
    // SQLite treats a file of zero bytes as a valid empty database, so it is used in place. Four
    // bytes of text, as in MakeTinyText, already count as damage.
    WriteBytes(m_path, "");
    LogRecorder log;
    KeyValueStore store(m_path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(m_dir.NamesContaining(".corrupt-").empty());
}

TEST_F(RecoveryTest, ReadableEntriesOfADamagedStoreAreCarriedOver)
{
    {
        KeyValueStore store(m_path);
        store.SetInt("Coins", 250);
        store.SetFloat("Volume", 0.5f);
        store.SetString("Name", "Ada");
        // The trailing blank is part of the key, so this entry shows whether recovery copies keys
        // without trimming them.
        store.SetInt("TotalPlayedLevel ", 3);
    }
    int rootPage = 0;
    int pageSize = 0;
    {
        // Another table whose pages are then damaged: the prefs rows stay readable, the check fails.
        RawDb raw(m_path);
        // The recursive query counts from 1 to 200 and stores 500 random bytes per row, about 100
        // KB, so the table fills many pages of its own, apart from those of prefs.
        raw.Exec("CREATE TABLE junk (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 200) INSERT INTO junk SELECT randomblob(500) FROM n");
        rootPage = std::stoi(raw.Rows("SELECT rootpage FROM sqlite_master WHERE name = 'junk'")[0][0]);
        pageSize = std::stoi(raw.Rows("PRAGMA page_size")[0][0]);
    }
    // With a -wal present SQLite could take newer copies of pages from it, and the damage done to
    // the main file below might never be seen.
    ASSERT_FALSE(fs::exists(WithSuffix(m_path, "-wal"))) << "all data should be in the main file";
    {
        // Opening for both reading and writing keeps the content; opening for writing alone would
        // empty the file.
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite counts pages from 1, so with pages of 4096 bytes page 5 starts at (5 - 1) * 4096
        // = 16384. The cast applies before the multiplication, which therefore runs in the wider
        // type.
        file.seekp(static_cast<std::streamoff>(rootPage - 1) * pageSize);
        const std::string garbage = RandomBytes(static_cast<std::size_t>(pageSize), 5);
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LogRecorder log;
    KeyValueStore store(m_path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Coins"), 250);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Ada");
    EXPECT_EQ(store.GetInt("TotalPlayedLevel "), 3);
    // Exactly the four entries set above, so nothing was lost and nothing else was picked up.
    EXPECT_EQ(store.Keys().size(), 4u);
    const std::vector<std::string> moved = MovedAsideMainFiles(m_dir, "prefs.sqlite");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(
        log.Find(LogLevel::Warning, {m_path.string(), (m_dir / moved.front()).string(), "carried over 4"})
            .size(),
        1u)
        << log.All();
    // The missing table shows that the rows were copied into a new file, not that the old one was
    // repaired. This second connection is read-only, so the check cannot alter the store that is
    // still open.
    RawDb fresh(m_path, SQLITE_OPEN_READONLY);
    EXPECT_TRUE(fresh.Rows("SELECT name FROM sqlite_master WHERE name = 'junk'").empty());
}

TEST_F(RecoveryTest, EachDamagedFileGetsItsOwnName)
{
    const std::string contents[] = {"first damaged file " + RandomBytes(2000, 1),
                                    "second damaged file " + RandomBytes(2000, 2),
                                    "third damaged file " + RandomBytes(2000, 3)};
    LogRecorder log;
    // The passes can fall within the same second, which the time in the name cannot tell apart;
    // the moved files must still not overwrite one another. Each store closes at the end of its
    // pass, before the next one writes the file anew.
    for (const std::string& content : contents)
    {
        WriteBytes(m_path, content);
        KeyValueStore store(m_path);
        EXPECT_TRUE(store.IsPersistent());
    }
    std::vector<std::string> found;
    for (const std::string& name : MovedAsideMainFiles(m_dir, "prefs.sqlite"))
        found.push_back(ReadBytes(m_dir / name));
    // File names need not sort in the order of creation, so both lists are sorted by content
    // before they are compared.
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected(std::begin(contents), std::end(contents));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(log.Find(LogLevel::Warning, {"moved it aside"}).size(), std::size(contents)) << log.All();
}

// ---------------------------------------------------------------------------------------------------------
// Paths that cannot hold a store: the game still runs on an in-memory store and says so.

struct UnusablePathCase
{
    const char* name;
    fs::path (*make)(const ScratchDir& dir); // returns the store path to try
};

fs::path ParentIsAFile(const ScratchDir& dir)
{
    // A plain file cannot have children, so neither the parent folder nor the database can be
    // created.
    WriteBytes(dir / "blocker", "a plain file");
    return dir / "blocker" / "prefs.sqlite";
}

fs::path PathIsAFolder(const ScratchDir& dir)
{
    // The inner folder makes this one non-empty, so a plain delete could not clear the way either.
    fs::create_directories(dir / "prefs.sqlite" / "inside");
    return dir / "prefs.sqlite";
}

void PrintTo(const UnusablePathCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnusablePathTest : public ::testing::TestWithParam<UnusablePathCase>
{
protected:
    ScratchDir m_dir;
};

TEST_P(UnusablePathTest, FallsBackToMemoryWithAnError)
{
    const fs::path path = GetParam().make(m_dir);
    LogRecorder log;
    // Opened in a separate step so that the result of Open can be checked.
    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsPersistent());
    // An empty path goes with the in-memory store, so callers do not see the path that failed.
    EXPECT_TRUE(store.Path().empty());
    EXPECT_EQ(log.Find(LogLevel::Error, {path.string(), "in-memory"}).size(), 1u);
    EXPECT_TRUE(log.Find(LogLevel::Warning, {"moved it aside"}).empty());
    EXPECT_TRUE(m_dir.NamesContaining(".corrupt-").empty()) << "nothing may be moved aside";
    store.SetInt("Coins", 5);
    store.SetString("Name", "x");
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(store.GetString("Name"), "x");
}

INSTANTIATE_TEST_SUITE_P(Paths, UnusablePathTest,
                         ::testing::Values(UnusablePathCase{"ParentIsAFile", ParentIsAFile},
                                           UnusablePathCase{"PathIsAFolder", PathIsAFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// A process killed right after a set: the next run sees the set.

struct KillCase
{
    const char* name;
    // Null where the child is to start without an existing store.
    void (*before)(KeyValueStore& store); // run and closed in this process first
    // Runs in the forked child, whose failed expectations would die with it, so the checks belong
    // in the last function.
    void (*inChild)(KeyValueStore& store);
    void (*check)(const KeyValueStore& store);
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

class KilledAfterSetTest : public ::testing::TestWithParam<KillCase>
{
protected:
    ScratchDir m_dir;
    fs::path m_path = m_dir / "prefs.sqlite";
};

TEST_P(KilledAfterSetTest, TheNextOpenSeesTheSet)
{
    if (GetParam().before != nullptr)
    {
        KeyValueStore store(m_path);
        // This store closes before the fork: SQLite does not allow a connection to be carried into
        // a child process.
        GetParam().before(store);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        KeyValueStore store(m_path);
        GetParam().inChild(store);
        // SIGKILL cannot be caught, so no destructor runs and nothing is flushed on the way out.
        // What the next open finds was written by the sets themselves.
        raise(SIGKILL);
        // Reached only if raise fails. The normal exit status 3 then fails the check for a signal,
        // and _exit keeps the child from running the cleanup of the copied test process.
        _exit(3);
    }
    int status = 0;
    // Waiting ensures that the child is gone and its file locks are released before this process
    // opens the store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The store never closed, so its last commits are still only in the WAL.
    EXPECT_TRUE(fs::exists(WithSuffix(m_path, "-wal")));

    LogRecorder log;
    const KeyValueStore store(m_path);
    // A -wal left by a killed process is normal for SQLite and is read back on opening, so it must
    // not be reported as damage.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    GetParam().check(store);
}

// Cases with a first step begin with Level 1 on disk, so a lost overwrite would show up as the old
// value and a lost delete as a key that is still there.
INSTANTIATE_TEST_SUITE_P(
    Sets, KilledAfterSetTest,
    ::testing::Values(KillCase{"Int", nullptr, [](KeyValueStore& s) { s.SetInt("Coins", 1234); },
                               [](const KeyValueStore& s) { EXPECT_EQ(s.GetInt("Coins"), 1234); }},
                      KillCase{"Float", nullptr, [](KeyValueStore& s) { s.SetFloat("Volume", 0.3f); },
                               [](const KeyValueStore& s) { EXPECT_EQ(s.GetFloat("Volume"), 0.3f); }},
                      KillCase{"String", nullptr,
                               [](KeyValueStore& s) { s.SetString("Settings", R"({"EnableMusic":false})"); },
                               [](const KeyValueStore& s)
                               { EXPECT_EQ(s.GetString("Settings"), R"({"EnableMusic":false})"); }},
                      KillCase{"KeyWithTrailingBlank", nullptr,
                               [](KeyValueStore& s) { s.SetInt("TotalPlayedLevel ", 7); },
                               [](const KeyValueStore& s)
                               {
                                   EXPECT_EQ(s.GetInt("TotalPlayedLevel "), 7);
                                   // Without the blank it is a different key, so a lookup that
                                   // trimmed or padded names would fail here.
                                   EXPECT_FALSE(s.HasKey("TotalPlayedLevel"));
                               }},
                      KillCase{"Overwrite", [](KeyValueStore& s) { s.SetInt("Level", 1); },
                               [](KeyValueStore& s) { s.SetInt("Level", 2); },
                               [](const KeyValueStore& s) { EXPECT_EQ(s.GetInt("Level"), 2); }},
                      KillCase{"LastOfManySets", nullptr,
                               [](KeyValueStore& s)
                               {
                                   // The values run from 0 to 499, so a result below 499 would
                                   // mean that the last sets were still held in memory when the
                                   // process died.
                                   for (int i = 0; i < 500; ++i)
                                       s.SetInt("Counter", i);
                               },
                               [](const KeyValueStore& s) { EXPECT_EQ(s.GetInt("Counter"), 499); }},
                      KillCase{"Delete", [](KeyValueStore& s) { s.SetInt("Level", 1); },
                               [](KeyValueStore& s) { s.DeleteKey("Level"); },
                               [](const KeyValueStore& s) { EXPECT_FALSE(s.HasKey("Level")); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
