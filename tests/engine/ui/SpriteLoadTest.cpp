// Sprite assets read their picture from the content folder of the database that loads them, and a
// picture that cannot be read fails the load with the file named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

namespace engine
{
namespace
{

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// Gives each test a fresh content folder with one readable picture, and a database whose content
// root is that folder.
class SpriteLoadTest : public ::testing::Test
{
protected:
    SpriteLoadTest()
    {
        // The type has to be registered before a load, as the asset file names it only by the
        // string "Sprite".
        RegisterUiTypes(m_registry);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_root = fs::temp_directory_path() / ("metro-sprite-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "sprites");
        fs::create_directories(m_root / "assets");
        std::string error;
        EXPECT_TRUE(Image(4, 2).WritePng((m_root / "sprites/dot.png").string(), error)) << error;
        m_assets.SetContentRoot(m_root.string());
    }
    ~SpriteLoadTest() override
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // Both names go into the path and the JSON as they are, so they must not need escaping. The
    // temporary stream closes at the end of the statement, so the file is complete before a test
    // loads it.
    void WriteSprite(const std::string& name, const std::string& file)
    {
        std::ofstream(m_root / "assets" / (name + ".json"))
            << R"({"type": "Sprite", "fields": {"file": ")" << file << R"("}})";
    }

    Registry m_registry;
    // Built from m_registry, which therefore has to be declared first.
    AssetDatabase m_assets{m_registry};
    fs::path m_root;
};

TEST_F(SpriteLoadTest, ThePictureComesFromTheLoadingDatabasesContentFolder)
{
    WriteSprite("dot", "sprites/dot.png");
    std::vector<std::string> errors;
    // The cast gives null both for a failed load and for an asset of another type.
    auto* sprite = dynamic_cast<Sprite*>(m_assets.LoadAsset("assets/dot.json", errors));
    ASSERT_NE(sprite, nullptr) << Joined(errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_EQ(sprite->ContentRoot(), m_root.string());
}

TEST_F(SpriteLoadTest, AMissingPictureFailsTheLoadNamingTheField)
{
    // The JSON itself is valid; only the picture it names was never written.
    WriteSprite("gone", "sprites/gone.png");
    std::vector<std::string> errors;
    m_assets.LoadAsset("assets/gone.json", errors);
    // Stops the test unless there is exactly one error, since errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("gone.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("field \"file\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("sprites/gone.png"), std::string::npos) << errors[0];
}

} // namespace
} // namespace engine
