// Bad data is reported with its file and JSON path, and nothing is built from it.
#include "engine/data/SceneFile.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

// One faulty file and the error it must give. Path and message are checked together, so the right
// complaint at the wrong place still fails.
struct BadCase
{
    const char* label;
    // The folder also decides how the file is checked: names under scenes/ go through the scene
    // check, others through the asset loader.
    const char* file; ///< content path the text is written to
    const char* json;
    const char* path;    ///< JSON path the error must name
    // May be empty when path already holds the whole expected text, as in the parse_error case.
    const char* message; ///< part of the message
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.label;
}

// Scenes with one Probe whose fields are the case's text.
#define PROBE_SCENE(fields)                                                                                  \
    R"({"objects": [{"id": "t", "name": "T", "components": [{"type": "Mover", "id": "m"}]},)"                \
    R"({"id": "p", "name": "P", "components": [{"type": "Probe", "fields": )" fields "}]}]}"
// Index 1, because the object with the Mover comes first and the Probe sits on the second. It has
// to be changed together with the scene text above. As it is a plain literal, the compiler joins
// it with the next one: PROBE_FIELDS "/f" gives "/objects/1/components/0/fields/f".
#define PROBE_FIELDS "/objects/1/components/0/fields"

const BadCase k_BadCases[] = {
    {"unknown_component_type", "scenes/Bad.json", R"({"objects": [{"components": [{"type": "Escalator"}]}]})",
     "/objects/0/components/0/type", "unknown type \"Escalator\""},
    {"unknown_field", "scenes/Bad.json",
     R"({"objects": [{}, {}, {}, {"components": [{"type": "Probe"}, {"type": "Mover", "fields": {"speeed": 2}}]}]})",
     "/objects/3/components/1/fields/speeed", "unknown field \"speeed\" of type \"Mover\""},
    {"string_for_float", "scenes/Bad.json", PROBE_SCENE(R"({"f": "fast"})"), PROBE_FIELDS "/f",
     "expected a number"},
    {"float_for_int", "scenes/Bad.json", PROBE_SCENE(R"({"i": 2.5})"), PROBE_FIELDS "/i",
     "expected an integer"},
    {"int_out_of_range", "scenes/Bad.json", PROBE_SCENE(R"({"small": 256})"), PROBE_FIELDS "/small",
     "out of range"},
    {"number_for_bool", "scenes/Bad.json", PROBE_SCENE(R"({"b": 1})"), PROBE_FIELDS "/b",
     "expected true or false"},
    {"vector_too_short", "scenes/Bad.json", PROBE_SCENE(R"({"v3": [1, 2]})"), PROBE_FIELDS "/v3",
     "a list of 3 numbers, got 2"},
    {"vector_element_not_number", "scenes/Bad.json", PROBE_SCENE(R"({"v2": [1, "x"]})"), PROBE_FIELDS "/v2/1",
     "expected a number"},
    {"rotation_with_four_values", "scenes/Bad.json", PROBE_SCENE(R"({"q": [0, 0, 0, 1]})"), PROBE_FIELDS "/q",
     "3 numbers"},
    {"fixed_array_wrong_length", "scenes/Bad.json", PROBE_SCENE(R"({"triple": [1, 2]})"),
     PROBE_FIELDS "/triple", "3 elements, got 2"},
    {"bad_colour_text", "scenes/Bad.json", PROBE_SCENE(R"({"c": "#12345"})"), PROBE_FIELDS "/c", "colour"},
    {"colour_wrong_length", "scenes/Bad.json", PROBE_SCENE(R"({"c": [1, 1]})"), PROBE_FIELDS "/c", "colour"},
    {"unknown_enum_name", "scenes/Bad.json", PROBE_SCENE(R"({"mood": "Grumpy"})"), PROBE_FIELDS "/mood",
     "unknown Mood value \"Grumpy\" (one of: Calm, Happy, Angry)"},
    {"unknown_struct_field_in_list", "scenes/Bad.json",
     PROBE_SCENE(R"({"stops": [{"name": "a"}, {"dwel": 1}]})"), PROBE_FIELDS "/stops/1/dwel",
     "unknown field \"dwel\" of type \"Stop\""},
    {"nested_list_element", "scenes/Bad.json", PROBE_SCENE(R"({"grid": [[1], [2, "3"]]})"),
     PROBE_FIELDS "/grid/1/1", "expected an integer"},
    {"dangling_ref", "scenes/Bad.json", PROBE_SCENE(R"({"obj": {"ref": "nobody"}})"), PROBE_FIELDS "/obj/ref",
     "dangling reference"},
    {"ref_without_wanted_component", "scenes/Bad.json", PROBE_SCENE(R"({"fast": {"ref": "t"}})"),
     PROBE_FIELDS "/fast/ref", "has no component of type FastMover"},
    {"component_of_wrong_type", "scenes/Bad.json", PROBE_SCENE(R"({"fast": {"ref": "m"}})"),
     PROBE_FIELDS "/fast/ref", "is a Mover, not a FastMover"},
    {"component_id_for_object_field", "scenes/Bad.json", PROBE_SCENE(R"({"obj": {"ref": "m"}})"),
     PROBE_FIELDS "/obj/ref", "is a component"},
    {"asset_form_for_object_field", "scenes/Bad.json",
     PROBE_SCENE(R"({"obj": {"asset": "assets/event.json"}})"), PROBE_FIELDS "/obj",
     "is written {\"ref\": ...}"},
    {"plain_string_for_ref", "scenes/Bad.json", PROBE_SCENE(R"({"obj": "t"})"), PROBE_FIELDS "/obj",
     "expected a reference"},
    {"missing_asset_file", "scenes/Bad.json", PROBE_SCENE(R"({"event": {"asset": "assets/none.json"}})"),
     PROBE_FIELDS "/event/asset", "cannot load asset \"assets/none.json\""},
    {"asset_of_wrong_type", "scenes/Bad.json", PROBE_SCENE(R"({"event": {"asset": "assets/square.json"}})"),
     PROBE_FIELDS "/event/asset", "is a Square, the field wants a TestEvent"},
    {"template_where_asset_wanted", "scenes/Bad.json",
     PROBE_SCENE(R"({"event": {"template": "templates/widget.json"}})"), PROBE_FIELDS "/event/template",
     "is a template, the field wants a TestEvent"},
    {"asset_where_template_wanted", "scenes/Bad.json",
     PROBE_SCENE(R"({"templ": {"template": "assets/event.json"}})"), PROBE_FIELDS "/templ/template",
     "cannot load template"},
    {"path_outside_content", "scenes/Bad.json", PROBE_SCENE(R"({"event": {"asset": "../secret.json"}})"),
     PROBE_FIELDS "/event/asset", "cannot load asset"},
    {"missing_template", "scenes/Bad.json", R"({"objects": [{"template": "templates/none.json"}]})",
     "/objects/0/template", "cannot load template \"templates/none.json\""},
    {"override_path_not_in_template", "scenes/Bad.json",
     R"({"objects": [{"template": "templates/widget.json", "overrides": [{"path": "Tail", "active": false}]}]})",
     "/objects/0/overrides/0/path", "no object at path \"Tail\""},
    {"override_type_not_on_object", "scenes/Bad.json",
     R"({"objects": [{"template": "templates/widget.json", "overrides": [{"path": "Lamp", "type": "Mover", "fields": {}}]}]})",
     "/objects/0/overrides/0/type", "no component of type \"Mover\""},
    {"override_unknown_field", "scenes/Bad.json",
     R"({"objects": [{"template": "templates/widget.json", "overrides": [{"type": "Mover", "fields": {"nope": 1}}]}]})",
     "/objects/0/overrides/0/fields/nope", "unknown field \"nope\""},
    {"override_ref_to_template_local_id", "scenes/Bad.json",
     R"({"objects": [{"template": "templates/widget.json", "overrides": [{"type": "Mover", "fields": {"target": {"ref": "head"}}}]}]})",
     "/objects/0/overrides/0/fields/target/ref", "dangling reference"},
    {"component_without_the_one_it_needs", "scenes/Bad.json",
     R"({"objects": [{"components": [{"type": "Mover"}]}, {"components": [{"type": "Probe"}, {"type": "Rider"}]}]})",
     "/objects/1/components/1", "\"Rider\" needs a \"Mover\" on the same object"},
    {"duplicate_id", "scenes/Bad.json", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
     "used twice"},
    {"id_with_slash", "scenes/Bad.json", R"({"objects": [{"id": "a/b"}]})", "/objects/0/id",
     "must not contain"},
    {"layer_out_of_range", "scenes/Bad.json", R"({"objects": [{"layer": 32}]})", "/objects/0/layer",
     "out of range"},
    {"unknown_object_key", "scenes/Bad.json", R"({"objects": [{"colour": "red"}]})", "/objects/0/colour",
     "unknown key \"colour\""},
    {"transform_listed_as_component", "scenes/Bad.json",
     R"({"objects": [{"components": [{"type": "Transform"}]}]})", "/objects/0/components/0/type",
     "\"transform\" block"},
    {"abstract_type_not_a_component", "scenes/Bad.json",
     R"({"objects": [{"components": [{"type": "Square"}]}]})", "/objects/0/components/0/type",
     "not a component type"},
    {"transform_bad_scale", "scenes/Bad.json",
     R"({"objects": [{"children": [{"transform": {"scale": 2}}]}]})", "/objects/0/children/0/transform/scale",
     "3 numbers"},
    {"objects_not_a_list", "scenes/Bad.json", R"({"objects": {}})", "/objects", "expected a list"},
    {"parse_error", "scenes/Bad.json", "{\"objects\": [\n  {\"name\": }\n]}", "parse error at line 2", ""},
    {"template_instances_itself", "templates/loop.json",
     R"({"object": {"children": [{"template": "templates/loop.json"}]}})", "/object/children/0/template",
     "instance of itself"},
    {"asset_unknown_type", "assets/bad.json", R"({"type": "Nothing"})", "/type", "unknown type \"Nothing\""},
    {"asset_abstract_type", "assets/bad.json", R"({"type": "AbstractShape"})", "/type", "cannot be created"},
    {"asset_field_wrong_type", "assets/bad.json", R"({"type": "TestEvent", "fields": {"Count": "3"}})",
     "/fields/Count", "expected an integer"},
    {"asset_scene_ref", "assets/bad.json", R"({"type": "TestEvent", "fields": {"next": {"ref": "x"}}})",
     "/fields/next", "written {\"asset\": ...}"},
    {"component_type_as_asset", "assets/bad.json", R"({"type": "Mover"})", "/type", "not an asset type"},
};

class DataErrorTest : public DataTest, public ::testing::WithParamInterface<BadCase>
{
protected:
    // Writes the case's file, requires that it is refused and returns the errors for the caller to
    // look at. It uses EXPECT because the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    std::vector<std::string> Check(const BadCase& c)
    {
        Write(c.file, c.json);
        std::vector<std::string> errors;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the path begins with "scenes/". Templates and assets both take the other branch.
        if (std::string(c.file).rfind("scenes/", 0) == 0)
            EXPECT_FALSE(SceneFile::Check(c.file, m_assets, errors));
        else
            EXPECT_EQ(m_assets.LoadAsset(c.file, errors), nullptr);
        return errors;
    }
};

TEST_P(DataErrorTest, NamesFileAndJsonPath)
{
    const BadCase& c = GetParam();
    const std::vector<std::string> errors = Check(c);
    // For the layer case this gives the file name followed by ": /objects/0/layer". The path is
    // what separates this error from others with the same message elsewhere in the file.
    const std::string prefix = FileOf(c.file) + ": " + c.path;
    EXPECT_TRUE(HasError(errors, prefix, c.message))
        << "want " << prefix << " ... " << c.message << "\ngot:\n"
        << Joined(errors);
}

// Labels serve as test names here too, so a new row needs one that is not yet taken and has no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(BadInputs, DataErrorTest, ::testing::ValuesIn(k_BadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Runs the scene rows once more through a real load, where the parameterised test only checks
// them. All of them share one runtime, so anything a refused scene left behind would also show in
// the rounds after it.
TEST_F(DataTest, NoBadSceneLoadsOrLeavesObjects)
{
    Install();
    for (const BadCase& c : k_BadCases)
    {
        // The load below asks for the scene "Bad", so rows that write a template or an asset have
        // nothing to load here.
        if (std::string(c.file) != "scenes/Bad.json") continue;
        // Adds the label to any failure in this round, since one test covers many rows.
        SCOPED_TRACE(c.label);
        Write(c.file, c.json);
        EXPECT_FALSE(m_runtime.Scenes().LoadScene("Bad"));
        // The scene that was active before must still be there, and still empty: a refused load
        // neither replaces it nor adds objects to it.
        EXPECT_EQ(Active().Name(), "Untitled");
        EXPECT_TRUE(Active().Objects().empty());
    }
    // Read once after the loop, so it covers all the refused loads together.
    EXPECT_TRUE(Events().empty());
}

TEST_F(DataTest, AllErrorsOfAFileAreReported)
{
    // Four errors at different depths: two in the fields of one component, one in a component type
    // and one in an object id. A reader that gave up at the first bad field, component or object
    // would miss the later ones.
    Write("scenes/Bad.json", R"({"objects": [
        {"components": [{"type": "Mover", "fields": {"speed": "x", "target": {"ref": "missing"}}}]},
        {"components": [{"type": "Nope"}]},
        {"id": "dup"}, {"id": "dup"}]})");
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneFile::Check("scenes/Bad.json", m_assets, errors));
    const std::string f = FileOf("scenes/Bad.json") + ": ";
    EXPECT_TRUE(HasError(errors, f + "/objects/0/components/0/fields/speed:", "expected a number"));
    EXPECT_TRUE(HasError(errors, f + "/objects/0/components/0/fields/target/ref:", "dangling"));
    EXPECT_TRUE(HasError(errors, f + "/objects/1/components/0/type:", "unknown type"));
    // The first "dup" at index 2 is accepted and the second, at index 3, is the one reported.
    EXPECT_TRUE(HasError(errors, f + "/objects/3/id:", "used twice"));
    // The exact count shows that no error is repeated and that none brings others in its wake.
    EXPECT_EQ(errors.size(), 4u) << Joined(errors);
}

} // namespace
} // namespace datatest
