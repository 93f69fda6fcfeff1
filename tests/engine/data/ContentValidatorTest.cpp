// Whole-content checks (metro-fling --validate) and the build list.
#include "engine/data/ContentValidator.h"
#include "engine/data/BuildList.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

using ContentValidatorTest = DataTest;

// The error count in the next test relies on this: with no errors in the starting content, every
// error found there comes from the files it writes.
TEST_F(ContentValidatorTest, FixtureContentIsClean)
{
    const auto errors = ContentValidator::Validate(m_root.string(), m_registry);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST_F(ContentValidatorTest, ReportsEveryErrorOfEveryFile)
{
    // Replaces the fixture's build list. Index 1 is the only name without a scene file, so the
    // other two must not be reported.
    Write("build.json", R"({"scenes": ["Basic", "Missing", "Instances"]})");
    // A scene outside the build list is checked too; it has three errors.
    Write("scenes/Extra.json", R"({"objects": [
        {"components": [{"type": "Mover", "fields": {"speed": [1]}}]},
        {"template": "templates/none.json"},
        {"components": [{"type": "Probe", "fields": {"obj": {"ref": "ghost"}}}]}]})");
    Write("templates/broken.json", R"({"object": {"components": [{"type": "Ghost"}]}})");
    // Placed in a subfolder to show that the search for assets goes below the top folder.
    Write("assets/sub/broken.json", R"({"type": "TestEvent", "fields": {"label": 5}})");
    Write("assets/notjson.json", "{ nope");
    const auto errors = ContentValidator::Validate(m_root.string(), m_registry);
    const std::string extra = FileOf("scenes/Extra.json") + ": ";
    // The scene's reference to templates/none.json appears twice, once at the place in the scene
    // that uses it and once under the template's own file name. Text that cannot be parsed has no
    // JSON path, so for notjson.json only the file is given.
    const struct
    {
        std::string prefix;
        const char* message;
    } expected[] = {
        {FileOf("build.json") + ": /scenes/1:", "no scene file"},
        {extra + "/objects/0/components/0/fields/speed:", "expected a number"},
        {extra + "/objects/1/template:", "cannot load template"},
        {extra + "/objects/2/components/0/fields/obj/ref:", "dangling reference"},
        {FileOf("templates/broken.json") + ": /object/components/0/type:", "unknown type \"Ghost\""},
        {FileOf("assets/sub/broken.json") + ": /fields/label:", "expected a string"},
        {FileOf("assets/notjson.json") + ": ", "parse error"},
        {FileOf("templates/none.json") + ": ", "cannot open"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(HasError(errors, e.prefix, e.message)) << e.prefix << "\n" << Joined(errors);
    // Rules out follow-on errors and repeats: one from the build list, three from the scene, one
    // for each of the two broken templates and assets that do parse, one parse error and one for
    // the template that cannot be opened make eight.
    EXPECT_EQ(errors.size(), std::size(expected)) << Joined(errors);
}

TEST_F(ContentValidatorTest, ReportsRegistryProblems)
{
    // A second name for a type that is already registered. The report starts with "registry: "
    // because no content file is at fault.
    m_registry.Component<Mover>("MoverAgain");
    const auto errors = ContentValidator::Validate(m_root.string(), m_registry);
    EXPECT_TRUE(HasError(errors, "registry: ", "same C++ type")) << Joined(errors);
}

struct BuildListCase
{
    const char* label;
    const char* json;
    std::vector<std::string> names; ///< expected on success
    const char* error;              ///< part of the error, or null for success
};

// The test library finds this overload by the type of its argument and prints the label when a
// case fails, where it would otherwise dump the bytes of the struct.
void PrintTo(const BuildListCase& c, std::ostream* os)
{
    *os << c.label;
}

class BuildListTest : public DataTest, public ::testing::WithParamInterface<BuildListCase>
{
};

TEST_P(BuildListTest, ReadsNamesOrReportsWhere)
{
    const BuildListCase& c = GetParam();
    Write("build.json", c.json);
    // The marker serves both outcomes: a failed load must leave the list as it was, and a
    // successful one must replace it and not append to it.
    std::vector<std::string> names{"untouched"};
    std::vector<std::string> errors;
    const bool ok = BuildList::Load(FileOf("build.json"), names, errors);
    // A null error marks the case that should succeed.
    if (!c.error)
    {
        EXPECT_TRUE(ok) << Joined(errors);
        EXPECT_EQ(names, c.names);
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(names, std::vector<std::string>{"untouched"});
    EXPECT_TRUE(HasError(errors, FileOf("build.json") + ": ", c.error)) << Joined(errors);
}

// Paths in the messages count from zero, so the repeated "A" in the list A, B, A is reported at
// /scenes/2, where it occurs again, and not at its first place. The unknown_key case also has an
// empty list, but the test only asks that the expected error is among those reported. The labels
// become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildListTest,
    ::testing::Values(
        BuildListCase{"five_scenes",
                      R"({"scenes": ["Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"]})",
                      {"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"},
                      nullptr},
        BuildListCase{"empty_list", R"({"scenes": []})", {}, "/scenes: the list is empty"},
        BuildListCase{"name_is_a_path", R"({"scenes": ["Loading", "../build"]})", {}, "/scenes/1: scene name"},
        BuildListCase{"name_in_a_folder", R"({"scenes": ["scenes/Loading"]})", {}, "/scenes/0: scene name"},
        BuildListCase{"not_an_object", R"(["Loading"])", {}, "expected {\"scenes\""},
        BuildListCase{"scenes_not_a_list", R"({"scenes": "Loading"})", {}, "/scenes: expected"},
        BuildListCase{
            "listed_twice", R"({"scenes": ["A", "B", "A"]})", {}, "/scenes/2: scene \"A\" is listed twice"},
        BuildListCase{"empty_name", R"({"scenes": ["A", ""]})", {}, "/scenes/1: expected a scene name"},
        BuildListCase{"number_name", R"({"scenes": [3]})", {}, "/scenes/0: expected a scene name"},
        BuildListCase{"unknown_key", R"({"scenes": [], "extra": 1})", {}, "/extra: unknown key"},
        BuildListCase{"parse_error", R"({"scenes": [)", {}, "parse error"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace datatest
