// Loading, caching and cross-referencing data assets and templates.
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

using AssetDatabaseTest = DataTest;

// Errors are streamed into the null checks so that a failed load says why. The area of 9 is 3
// times 3, which can only come out right if the step ran after side had been filled in.
TEST_F(AssetDatabaseTest, LoadsFieldsAndRunsLoadSteps)
{
    std::string error;
    auto* square = m_assets.Load<Square>("assets/square.json", &error);
    ASSERT_NE(square, nullptr) << error;
    EXPECT_EQ(square->label, "sq"); // a field repeated from the abstract base
    EXPECT_FLOAT_EQ(square->side, 3);
    EXPECT_FLOAT_EQ(square->Area(), 9); // after-load step saw the fields
    EXPECT_EQ(square->Name(), "Big square");
    EXPECT_EQ(square->AssetPath(), "assets/square.json");

    auto* event = m_assets.Load<TestEvent>("assets/event.json", &error);
    ASSERT_NE(event, nullptr) << error;
    EXPECT_TRUE(event->loaded);
    EXPECT_EQ(event->Name(), "event");
    EXPECT_EQ(event->label, "score");
}

TEST_F(AssetDatabaseTest, AssetsReferToAssetsAndTemplatesIncludingCycles)
{
    auto* event = m_assets.Load<TestEvent>("assets/event.json");
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->next);
    EXPECT_EQ(event->next->Count, 4);
    // The two events point at each other. Loading can only end if the first asset is already known
    // when the second one refers back to it, and the comparison of pointers shows that no second
    // copy was made.
    EXPECT_EQ(event->next->next.Get(), event);
    ASSERT_TRUE(event->spawn);
    EXPECT_EQ(event->spawn.Get(), m_assets.Load<ObjectTemplate>("templates/widget.json"));
    // Loading by path an asset that came in through a reference gives that same object.
    EXPECT_EQ(m_assets.Load<TestEvent>("assets/event2.json"), event->next.Get());
}

TEST_F(AssetDatabaseTest, CachesByNormalisedPathAndUnloadsOnClear)
{
    auto* a = m_assets.Load<TestEvent>("assets/event.json");
    ASSERT_NE(a, nullptr);
    const std::size_t count = m_assets.Count();
    // The detour through ".." reduces to the same path, so the cached object is returned and the
    // count does not grow.
    EXPECT_EQ(m_assets.Load<TestEvent>("./assets/../assets/event.json"), a);
    EXPECT_EQ(m_assets.Count(), count);
    // The raw pointer a must not be used after Clear. The Ref can still be asked and then tests
    // false.
    Ref<TestEvent> ref(a);
    m_assets.Clear();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(m_assets.IsLoaded("assets/event.json"));
    auto* b = m_assets.Load<TestEvent>("assets/event.json");
    ASSERT_NE(b, nullptr);
    // The count is read from the file again, so the second load built a complete new asset.
    EXPECT_EQ(b->Count, 3);
}

TEST_F(AssetDatabaseTest, WrongTypeOrMissingFileGivesNullWithError)
{
    struct Case
    {
        const char* path;
        bool asSquare;
        const char* message;
    };
    // The first file exists and holds a TestEvent, so only the requested type is wrong. The
    // absolute path is refused because of where it points, with a message of its own and not as a
    // file that cannot be opened.
    const Case cases[] = {
        {"assets/event.json", true, "is not of the requested type"},
        {"assets/missing.json", false, "cannot open the file"},
        {"/etc/passwd", false, "not a path inside the content folder"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // The two loads return different pointer types, so both are cast to give the conditional
        // one common type.
        const void* got = c.asSquare ? static_cast<const void*>(m_assets.Load<Square>(c.path, &error))
                                     : static_cast<const void*>(m_assets.Load<TestEvent>(c.path, &error));
        EXPECT_EQ(got, nullptr) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(AssetDatabaseTest, FailedFileKeepsReportingItsErrors)
{
    Write("assets/bad.json", R"({"type": "TestEvent", "fields": {"Count": "many"}})");
    // The second attempt must report the same error again and not just return null because the
    // first one failed. The error list is new in each pass, so it cannot hold the earlier message.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::vector<std::string> errors;
        EXPECT_EQ(m_assets.LoadAsset("assets/bad.json", errors), nullptr);
        EXPECT_TRUE(HasError(errors, FileOf("assets/bad.json") + ": /fields/Count:", "expected an integer"))
            << Joined(errors);
    }
    EXPECT_FALSE(m_assets.IsLoaded("assets/bad.json"));
}

TEST_F(AssetDatabaseTest, CodeMadeAssetsCanBeReferencedFromData)
{
    auto made = std::make_unique<TestEvent>();
    made->Count = 11;
    // Taken before ownership passes to the database, to compare with the reference later.
    TestEvent* raw = made.get();
    ASSERT_TRUE(m_assets.Add("assets/made.json", std::move(made)));
    // A path already in use is refused. The last check of the test shows that the first asset
    // stayed in place.
    EXPECT_FALSE(m_assets.Add("assets/made.json", std::make_unique<TestEvent>()));
    // No file is written for made.json, so the reference has to be met by the asset added from
    // code.
    Write("assets/user.json", R"({"type": "TestEvent", "fields": {"next": {"asset": "assets/made.json"}}})");
    auto* user = m_assets.Load<TestEvent>("assets/user.json");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->next.Get(), raw);
}

TEST_F(AssetDatabaseTest, ChangingTheContentRootUnloads)
{
    auto* a = m_assets.Load<TestEvent>("assets/event.json");
    ASSERT_NE(a, nullptr);
    Ref<TestEvent> ref(a);
    // Setting the root it already has keeps the loaded assets. Another root makes the same
    // relative paths mean other files, so everything has to go.
    m_assets.SetContentRoot(m_root.string());
    EXPECT_TRUE(ref);
    m_assets.SetContentRoot((m_root / "assets").string());
    EXPECT_FALSE(ref);
    EXPECT_EQ(m_assets.Count(), 0u);
}

} // namespace
} // namespace datatest
