// Several sets landing in one commit: all of them or none of them survive a kill.
#include <signal.h>
#include <sys/wait.h>

#include <memory>

#include "StorageTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace
{

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogLevel;
using storage_test::LogRecorder;
using storage_test::ScratchDir;
using Transaction = KeyValueStore::Transaction;

// Declaration order matters here too: the store is built from m_path and closes before m_dir
// deletes the folder. Tests add a second store on m_path to see what has been committed.
class TransactionTest : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    fs::path m_path = m_dir / "prefs.sqlite";
    std::unique_ptr<KeyValueStore> m_store = std::make_unique<KeyValueStore>(m_path);
};

TEST_F(TransactionTest, OthersSeeTheSetsOnlyWhenTheTransactionEnds)
{
    KeyValueStore other(m_path);
    m_store->SetInt("Gone", 1);
    {
        // The transaction ends in its destructor, so the braces around it set the moment of the
        // commit.
        Transaction batch(*m_store);
        m_store->SetInt("Station", 2);
        m_store->SetFloat("Ratio", 0.5f);
        m_store->SetString("Name", "Bo");
        m_store->DeleteKey("Gone");
        // The writer reads its own sets at once.
        EXPECT_EQ(m_store->GetInt("Station"), 2);
        EXPECT_FALSE(m_store->HasKey("Gone"));
        // The second connection still sees the state from before the batch: no "Station", no
        // "Name", and "Gone" not yet deleted.
        EXPECT_FALSE(other.HasKey("Station"));
        EXPECT_FALSE(other.HasKey("Name"));
        EXPECT_TRUE(other.HasKey("Gone"));
    }
    EXPECT_EQ(other.GetInt("Station"), 2);
    EXPECT_EQ(other.GetFloat("Ratio"), 0.5f);
    EXPECT_EQ(other.GetString("Name"), "Bo");
    EXPECT_FALSE(other.HasKey("Gone"));
}

TEST_F(TransactionTest, AnInnerTransactionJoinsTheOuterOne)
{
    KeyValueStore other(m_path);
    {
        Transaction outer(*m_store);
        {
            Transaction inner(*m_store);
            m_store->SetInt("A", 1);
        }
        // Had the inner end committed, a kill at this point would keep "A" without "B".
        EXPECT_FALSE(other.HasKey("A")) << "the inner end must not commit";
        m_store->SetInt("B", 2);
    }
    EXPECT_EQ(other.GetInt("A"), 1);
    EXPECT_EQ(other.GetInt("B"), 2);
    // Sets after the end commit one by one again.
    m_store->SetInt("C", 3);
    EXPECT_EQ(other.GetInt("C"), 3);
}

TEST_F(TransactionTest, AStoreReopenedMidwayKeepsWorkingWithoutErrors)
{
    LogRecorder log;
    {
        // The batch outlives the connection it began on. When it ends it must cope with its
        // transaction being gone, since a COMMIT with none open is an error in SQLite.
        Transaction batch(*m_store);
        m_store->SetInt("Lost", 1);
        m_store->Open(m_path); // closing drops the open transaction
        m_store->SetInt("Kept", 2);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.All();
    KeyValueStore other(m_path);
    // "Lost" was never committed, so closing the connection rolled it back, while "Kept" went to
    // the reopened store.
    EXPECT_FALSE(other.HasKey("Lost"));
    EXPECT_EQ(other.GetInt("Kept"), 2);
}

TEST(TransactionMemoryTest, WorksOnAnInMemoryStore)
{
    KeyValueStore store;
    {
        Transaction batch(store);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
    }
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetInt("B"), 2);
}

struct KillCase
{
    const char* name;
    bool killInside; // killed before the transaction ends, or right after
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture holds no store, because an SQLite connection must not be carried across a fork.
class KilledTransactionTest : public ::testing::TestWithParam<KillCase>
{
protected:
    ScratchDir m_dir;
    fs::path m_path = m_dir / "prefs.sqlite";
};

TEST_P(KilledTransactionTest, KeepsAllOrNoneOfItsSets)
{
    {
        // This scope writes the old pair, 1 and 4, and closes the store before the fork.
        KeyValueStore store(m_path);
        store.SetInt("Station", 1);
        store.SetInt("Level", 4);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        // The child opens its own connection and must never return into the test runner, of which
        // it is a copy.
        KeyValueStore store(m_path);
        {
            Transaction batch(store);
            store.SetInt("Station", 2);
            store.SetInt("Level", 5);
            // SIGKILL cannot be caught and runs no destructors, so the batch can neither commit
            // nor roll back.
            if (GetParam().killInside) raise(SIGKILL);
        }
        raise(SIGKILL);
        // Reached only if raise fails. The child then exits normally, and the WIFSIGNALED check in
        // the parent reports status 3.
        _exit(3);
    }
    int status = 0;
    // Waiting makes sure the child is dead before the file is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;

    const KeyValueStore store(m_path);
    // The only valid pairs are 2 and 5 or 1 and 4; a mix such as 2 and 4 means the commit was
    // split.
    const bool committed = !GetParam().killInside;
    EXPECT_EQ(store.GetInt("Station"), committed ? 2 : 1);
    EXPECT_EQ(store.GetInt("Level"), committed ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledTransactionTest,
                         ::testing::Values(KillCase{"InsideTheTransaction", true},
                                           KillCase{"RightAfterItEnds", false}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

} // namespace
