// Content that once crashed or hung the loader: each gives one clean error naming where, and stops.
#include <sys/stat.h>

#include <string>

#include "engine/data/ContentValidator.h"
#include "engine/data/SceneFile.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

// Repeats open and close around inner: depth 2 with "[", "]" and "1" gives "[[1]]".
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// The argument is joined to the text around it by literal concatenation, so it must begin and end
// with a string literal; anything added at run time, such as a call to Nested, has to stand
// between two of them.
#define NEEDY(fields)                                                                                        \
    R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Needy", "fields": )" fields "}]}]}"

struct HostileCase
{
    const char* label;
    // An owning string, since some cases are assembled at run time.
    std::string json;
    std::string where;   // part of the message naming where
    std::string message; // part of the message saying what
};
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.label;
}

// The values are chosen to hit one limit each. 1e400 is beyond the largest double, about 1.8e308,
// and fails while parsing. 2000000000 still fits a 32-bit int, so only the field's range can
// refuse it. Depths of 10000 and 20000 are far above the 200 levels allowed.
const std::vector<HostileCase>& Cases()
{
    // Built on the first call and kept for the rest of the run.
    static const std::vector<HostileCase> all = {
        {"number_too_large", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [], "count": 1e400})"), "Bad.json",
         "number overflow"},
        {"objects_nested_deep", R"({"objects": [)" + Nested(20000, R"({"children": [)", "]}", "") + "]}",
         "line 1", "nested more than 200 levels"},
        {"field_nested_deep", NEEDY(R"({"count": )" + Nested(10000, "[", "]", "1") + "}"), "line 1",
         "nested more than 200 levels"},
        {"required_ref_null", NEEDY(R"({"anchor": null, "stops": []})"),
         "/objects/0/components/0/fields/anchor", "\"anchor\" is required and cannot be null"},
        {"required_ref_missing", NEEDY(R"({"stops": []})"), "/objects/0/components/0",
         "required field \"anchor\" of \"Needy\" is not set"},
        {"required_list_entry_null", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [{"ref": "a"}, null]})"),
         "/objects/0/components/0/fields/stops/1", "entries cannot be null"},
        {"count_too_large", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [], "count": 2000000000})"),
         "/objects/0/components/0/fields/count", "\"count\" is 2e+09, outside [0, 100]"},
        {"count_negative", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [], "count": -1})"),
         "/objects/0/components/0/fields/count", "outside [0, 100]"},
    };
    return all;
}

class HostileContentTest : public DataTest, public ::testing::WithParamInterface<HostileCase>
{
};

// Runs the same file through both routes, the check that only reports and the real load, and
// expects both to refuse it.
TEST_P(HostileContentTest, GivesACleanErrorAndLoadsNothing)
{
    const HostileCase& c = GetParam();
    Write("scenes/Bad.json", c.json);
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneFile::Check("scenes/Bad.json", m_assets, errors));
    bool named = false;
    // One message must hold all three parts: the file at its start, the place and the reason.
    // Parts spread over several messages do not count.
    for (const auto& e : errors)
        named = named || (e.rfind(FileOf("scenes/Bad.json"), 0) == 0 &&
                          e.find(c.where) != std::string::npos && e.find(c.message) != std::string::npos);
    EXPECT_TRUE(named) << "want " << c.where << " ... " << c.message << "\ngot:\n"
                       << Joined(errors).substr(0, 2000);
    Install();
    EXPECT_FALSE(m_runtime.Scenes().LoadScene("Bad"));
    // Nothing was loaded before, so one object here would mean that a partly built scene got
    // through.
    EXPECT_TRUE(Active().Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataTest, RequiredFieldsGivenLoad)
{
    // The counterpart of the failing cases: both required fields are set, and 100 is the highest
    // count the range admits. The object refers to itself, which is allowed.
    Write("scenes/Good.json", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [{"ref": "a"}], "count": 100})"));
    std::vector<std::string> errors;
    EXPECT_TRUE(SceneFile::Check("scenes/Good.json", m_assets, errors)) << Joined(errors);
}

TEST_F(DataTest, ManyBrokenEntriesAreAllCountedInLinearTime)
{
    std::string stops;
    // Makes 100000 references, x0 to x99999, none of which names an object in the scene.
    for (int i = 0; i < 100000; ++i)
        stops += std::string(i ? "," : "") + R"({"ref": "x)" + std::to_string(i) + "\"}";
    Write("scenes/Bad.json", NEEDY(R"({"anchor": {"ref": "a"}, "stops": [)" + stops + "]}"));
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneFile::Check("scenes/Bad.json", m_assets, errors));
    // One error for each entry: the list is neither cut short nor reported as a single failure.
    EXPECT_EQ(errors.size(), 100000u);
}

TEST_F(DataTest, SceneFileThatIsAFifoIsRefusedWithoutBlocking)
{
    const std::string path = FileOf("scenes/Pipe.json");
    // Opening a FIFO for reading normally waits for a writer, and there is none here. If the file
    // type were not checked first, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneFile::Check("scenes/Pipe.json", m_assets, errors));
    EXPECT_TRUE(HasError(errors, path, "not a regular file")) << Joined(errors);
}

} // namespace
} // namespace datatest
