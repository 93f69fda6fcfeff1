// Level content that cannot work is refused by validation, naming the file and the field: a goal or
// an unlock XP that is not positive would divide by zero or never complete.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/ContentValidator.h"
#include "engine/data/Registry.h"
#include "game/startup/GameRegistration.h"

namespace
{

namespace fs = std::filesystem;

struct Edit
{
    const char* what;
    const char* type; // component type in "Station 1"
    const char* field;
    double value;
};

// Sets the field on the first component of that type among the scene's objects and their children.
bool SetField(nlohmann::json& objects, const Edit& e)
{
    for (auto& o : objects)
    {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == e.type)
                {
                    c["fields"][e.field] = e.value;
                    return true;
                }
        if (o.contains("children") && SetField(o["children"], e)) return true;
    }
    return false;
}

class LevelContentTest : public ::testing::TestWithParam<Edit>
{
protected:
    LevelContentTest()
    {
        game::RegisterGameTypes(engine::Registry::Global());
        root = fs::temp_directory_path() / ("metro-level-content-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(METRO_SOURCE_CONTENT_DIR, root, fs::copy_options::recursive);
    }
    ~LevelContentTest() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root;
};

TEST_P(LevelContentTest, ValidationNamesTheFieldThatCannotWork)
{
    const Edit& e = GetParam();
    const fs::path scene = root / "scenes" / "Station 1.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    ASSERT_TRUE(SetField(doc["objects"], e)) << "no " << e.type << " in Station 1";
    std::ofstream(scene) << doc.dump(2);

    const std::vector<std::string> errors = engine::ValidateContent(root);
    bool named = false;
    for (const std::string& line : errors)
        named = named ||
                (line.find("Station 1.json") != std::string::npos && line.find(e.field) != std::string::npos);
    EXPECT_TRUE(named) << e.what << ": " << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LevelContentTest,
    ::testing::Values(Edit{"goal of zero", "GameManager", "m_NumberofPassengerToPassLevel", 0},
                      Edit{"negative goal", "GameManager", "m_NumberofPassengerToPassLevel", -5},
                      Edit{"unlock XP of zero", "UnlockableObject", "m_UnlockXP", 0},
                      Edit{"negative train unlock XP", "TrainUnlock", "m_UnlockXP", -12}),
    [](const auto& info)
    {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

} // namespace
