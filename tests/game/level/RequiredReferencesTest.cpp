// References the game's code uses without a check: set to null (or left out) in the shipped content,
// each is a validation error naming the file and the field, where it once crashed the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTestSupport.h"
#include "engine/app/EngineTypes.h"
#include "engine/data/ContentValidator.h"

namespace
{

namespace fs = std::filesystem;

// The strings are matched as they stand: `file` is joined to the content root, and `type` and
// `field` must equal the JSON text exactly.
struct NullCase
{
    const char* file;  // content path
    const char* type;  // the component whose reference is set to null
    const char* field; // the field (for a list, its first entry)
};
void PrintTo(const NullCase& c, std::ostream* os)
{
    *os << c.file << " " << c.type << "." << c.field;
}

// Sets the field of the first component of `type` in the document to null; false if there is none.
bool NullFirst(nlohmann::ordered_json& v, const NullCase& c)
{
    if (v.is_object())
    {
        // A key that is absent gives "" from value(), so plain objects simply don't match. The
        // contains() checks come before operator[], which would add a missing key to a mutable
        // document. A component of the right type without the field does not end the search.
        if (v.value("type", "") == c.type && v.contains("fields") && v["fields"].contains(c.field))
        {
            // In a filled list only the first entry is replaced, so [a, b] becomes [null, b]; an
            // empty list is itself replaced by null. The reference is needed for the change to
            // reach the document.
            auto& f = v["fields"][c.field];
            (f.is_array() && !f.empty() ? f[0] : f) = nullptr;
            return true;
        }
        // The first hit ends the whole search, so a run breaks exactly one reference and any error
        // about it has one cause.
        for (auto& [key, member] : v.items())
            if (NullFirst(member, c)) return true;
    }
    else if (v.is_array())
        for (auto& element : v)
            if (NullFirst(element, c)) return true;
    return false;
}

class RequiredReferencesTest : public ::testing::TestWithParam<NullCase>
{
protected:
    RequiredReferencesTest()
    {
        gametest::InstallTypes();
        engine::RegisterEngineTypes();
        // The process id keeps test processes running side by side out of each other's copies.
        // Within one process the cases reuse the same path, one after another.
        m_root = fs::temp_directory_path() / ("mf-required-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // The test rewrites a file, so it works on a copy. A recursive copy fails on files that
        // already exist, which is why the directory is cleared first; clearing a missing one is no
        // error.
        fs::copy(METRO_SOURCE_CONTENT_DIR, m_root, fs::copy_options::recursive);
    }
    ~RequiredReferencesTest() override
    {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path m_root;
};

TEST_P(RequiredReferencesTest, NullIsAValidationErrorNamingTheField)
{
    const NullCase& c = GetParam();
    const fs::path file = m_root / c.file;
    std::ifstream in(file);
    // ordered_json keeps the keys in file order, so "first component" means the first one in the
    // file, not the first by sorted key.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in);
    // Stops here if the content no longer has such a field; validating an unchanged copy would
    // prove nothing.
    ASSERT_TRUE(NullFirst(doc, c)) << c.file << " has no " << c.type << " setting " << c.field;
    // The temporary stream is closed at the end of this statement, so the whole document is on
    // disk before the validator reads it.
    std::ofstream(file) << doc.dump(2);

    const std::vector<std::string> errors = engine::ValidateContent(m_root);
    // One single message has to hold all four parts; parts spread over several errors don't count.
    // The path is searched as a substring, so "/fields/trainsData/0" also satisfies
    // "/fields/trainsData".
    bool named = false;
    for (const auto& e : errors)
        named = named || (e.find(c.file) != std::string::npos &&
                          e.find("/fields/" + std::string(c.field)) != std::string::npos &&
                          e.find(std::string("\"") + c.field + "\"") != std::string::npos &&
                          e.find("null") != std::string::npos);
    std::ostringstream all;
    for (const auto& e : errors)
        all << e << '\n';
    EXPECT_TRUE(named) << all.str();
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, RequiredReferencesTest,
    ::testing::Values(NullCase{"scenes/Station 1.json", "AISpawner", "populationManager"},
                      NullCase{"scenes/Station 2.json", "AISpawner", "poolObject"},
                      NullCase{"templates/escalator.json", "Escalator", "spawnPoint"},
                      NullCase{"templates/escalator.json", "Escalator", "endPoint"},
                      NullCase{"templates/escalator.json", "Escalator", "animation"},
                      NullCase{"templates/escalator.json", "Escalator", "firstStep"},
                      NullCase{"templates/passenger.json", "CharacterStateMachine", "_renderer"},
                      NullCase{"templates/passenger.json", "CharacterStateMachine", "animator"},
                      NullCase{"templates/passenger.json", "CharacterStateMachine", "agent"},
                      NullCase{"templates/player_control.json", "GameController", "inputManager"},
                      NullCase{"templates/player_control.json", "GameController", "grabber"},
                      NullCase{"templates/player_control.json", "DragPowerDisplay", "lineRenderer"},
                      NullCase{"templates/player_control.json", "DragPowerDisplay", "dragRangeObject"},
                      NullCase{"templates/player_control.json", "DragPowerDisplay", "trajectory"},
                      NullCase{"templates/train.json", "WagonCollider", "wagonpos"},
                      NullCase{"templates/train_line.json", "TrainSpawner", "trainsData"},
                      NullCase{"assets/pools/passengers.json", "PoolObjectDef", "poolObject"}));

} // namespace
