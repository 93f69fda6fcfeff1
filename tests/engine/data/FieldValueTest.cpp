// Every supported field type read from scene data into a component.
#include <functional>

#include "engine/core/Transform.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

// One row of the table: a single Probe field, the JSON text to put in it and the check to run on
// the result.
struct FieldCase
{
    const char* label;
    const char* field;
    const char* json;
    // Receives the loaded Probe, the "Target" object that references point at, and the "Holder"
    // object the Probe sits on.
    std::function<void(const Probe& p, SceneObject& target, SceneObject& holder)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FieldCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.label;
}

class FieldValueTest : public DataTest, public ::testing::WithParamInterface<FieldCase>
{
};

// Each row is loaded in a scene of its own, so rows cannot affect one another. Fields not named in
// a row keep the defaults from Probe.
const FieldCase k_FieldCases[] = {
    {"bool", "b", "true", [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_TRUE(p.b); }},
    {"int", "i", "-7", [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.i, -7); }},
    {"int_from_integral_float", "i", "3.0",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.i, 3); }},
    {"uint8_at_max", "small", "255",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.small, 255); }},
    {"float", "f", "2.5", [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_FLOAT_EQ(p.f, 2.5f); }},
    {"double", "d", "0.125",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_DOUBLE_EQ(p.d, 0.125); }},
    {"string", "s", "\"hello world\"",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.s, "hello world"); }},
    {"vector2", "v2", "[1, -2]",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.v2, Vector2(1, -2)); }},
    {"vector3", "v3", "[1, 2, 3.5]",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.v3, Vector3(1, 2, 3.5f)); }},
    {"rotation_euler_degrees", "q", "[0, 90, 0]",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         // The three numbers are Euler angles in degrees, not quaternion components.
         EXPECT_EQ(p.q, Quaternion::Euler(0, 90, 0));
         // Pins the direction of the turn as well: 90 degrees about y must carry +z to +x, and a
         // flipped sign would give -x.
         EXPECT_EQ(p.q * Vector3(0, 0, 1), Vector3(1, 0, 0));
     }},
    {"color_hex", "c", "\"#ff8000\"",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.c, Color(1, 128 / 255.0f, 0, 1)); }},
    {"color_hex_alpha", "c", "\"#00FF0080\"",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.c, Color(0, 1, 0, 128 / 255.0f)); }},
    {"color_rgb", "c", "[0.1, 0.2, 0.3]",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.c, Color(0.1f, 0.2f, 0.3f, 1)); }},
    {"color_rgba", "c", "[0.1, 0.2, 0.3, 0.4]",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.c, Color(0.1f, 0.2f, 0.3f, 0.4f)); }},
    {"enum_by_name", "mood", "\"Angry\"",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.mood, Mood::Angry); }},
    {"struct_with_after_load", "stop",
     R"({"name": "North", "dwell": 1.5, "mood": "Happy", "platforms": [1, 2]})",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         // Every registered member of Stop is given here, so none of these values can come from a
         // default.
         EXPECT_EQ(p.stop.name, "North");
         EXPECT_FLOAT_EQ(p.stop.dwell, 1.5f);
         EXPECT_EQ(p.stop.mood, Mood::Happy);
         EXPECT_EQ(p.stop.platforms, (std::vector<int>{1, 2}));
         // The struct is a plain value inside a component, and its own after-load step must still
         // run, once.
         EXPECT_EQ(p.stop.fixups, 1);
     }},
    {"list_of_structs_keeps_defaults", "stops", R"([{"name": "a"}, {"name": "b", "dwell": 2}])",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         // ASSERT stops the check here, before the indexing below could go past the end of a
         // shorter list.
         ASSERT_EQ(p.stops.size(), 2u);
         EXPECT_EQ(p.stops[0].name, "a");
         // The first entry gives no "dwell", so it must show the default of Stop; the second
         // entry's 2 must not leak into it.
         EXPECT_FLOAT_EQ(p.stops[0].dwell, 0);
         EXPECT_EQ(p.stops[1].name, "b");
         EXPECT_FLOAT_EQ(p.stops[1].dwell, 2);
     }},
    {"list_of_vectors", "points", "[[0, 0, 0], [1, 1, 1]]",
     [](const Probe& p, SceneObject&, SceneObject&) {
         // Each inner list of three numbers becomes one Vector3.
         EXPECT_EQ(p.points, (std::vector<Vector3>{{0, 0, 0}, {1, 1, 1}}));
     }},
    {"fixed_array", "triple", "[4, 5, 6]",
     [](const Probe& p, SceneObject&, SceneObject&) {
         // The array has a fixed size of 3, and the row gives exactly that many values.
         EXPECT_EQ(p.triple, (std::array<int, 3>{4, 5, 6}));
     }},
    {"list_of_bools", "flags", "[true, false, true]",
     [](const Probe& p, SceneObject&, SceneObject&) {
         // std::vector<bool> packs its elements and hands out proxies instead of real bool
         // references, so it is a separate case from the other lists.
         EXPECT_EQ(p.flags, (std::vector<bool>{true, false, true}));
     }},
    {"list_of_lists", "grid", "[[1], [], [2, 3]]",
     [](const Probe& p, SceneObject&, SceneObject&) {
         // The empty inner list must survive as an element of its own and not be dropped.
         EXPECT_EQ(p.grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
     }},
    {"object_ref", "obj", R"({"ref": "target"})",
     [](const Probe& p, SceneObject& t, SceneObject&) { EXPECT_EQ(p.obj.Get(), &t); }},
    {"object_ref_null", "obj", "null",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_FALSE(p.obj); }},
    {"transform_ref_by_object_id", "tr", R"({"ref": "target"})",
     [](const Probe& p, SceneObject& t, SceneObject&) { EXPECT_EQ(p.tr.Get(), &t.GetTransform()); }},
    {"component_ref_to_itself", "probe", R"({"ref": "probe"})",
     [](const Probe& p, SceneObject&, SceneObject&) { EXPECT_EQ(p.probe.Get(), &p); }},
    {"object_id_gives_first_matching_component", "mover", R"({"ref": "target"})",
     [](const Probe& p, SceneObject& t, SceneObject&)
     {
         // Target carries a FastMover and then a plain Mover. Both fit a Ref<Mover>, and the
         // object's id must pick the one listed first.
         EXPECT_EQ(p.mover.Get(), t.GetComponent<FastMover>());
         // Needed because the line above would also pass if both sides were null.
         EXPECT_NE(p.mover.Get(), nullptr);
     }},
    {"component_id_gives_that_component", "mover", R"({"ref": "slow"})",
     [](const Probe& p, SceneObject& t, SceneObject&)
     {
         ASSERT_NE(p.mover.Get(), nullptr);
         // The id "slow" belongs to the second component. A failed cast to FastMover proves that
         // the reference did not fall back to the first match on the object.
         EXPECT_EQ(dynamic_cast<FastMover*>(p.mover.Get()), nullptr);
         EXPECT_EQ(&p.mover->GetObject(), &t);
     }},
    {"derived_component_ref", "fast", R"({"ref": "target"})",
     [](const Probe& p, SceneObject& t, SceneObject&)
     { EXPECT_EQ(p.fast.Get(), t.GetComponent<FastMover>()); }},
    {"base_component_ref_takes_transform_first", "anyComponent", R"({"ref": "holder"})",
     [](const Probe& p, SceneObject&, SceneObject& h)
     { EXPECT_EQ(p.anyComponent.Get(), &h.GetTransform()); }},
    {"asset_ref", "event", R"({"asset": "assets/event.json"})",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         // Stops before the dereference below if the reference stayed null.
         ASSERT_TRUE(p.event);
         EXPECT_EQ(p.event->Count, 3);
     }},
    {"abstract_asset_ref", "shape", R"({"asset": "assets/square.json"})",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         ASSERT_TRUE(p.shape);
         // Area() returns what Square::Fix stored: it would be 0 if the after-load step had not
         // run and 1 if side had kept its default, so 9 needs both the field and the step.
         EXPECT_FLOAT_EQ(p.shape->Area(), 9);
     }},
    {"template_ref", "templ", R"({"template": "templates/widget.json"})",
     [](const Probe& p, SceneObject&, SceneObject&)
     {
         ASSERT_TRUE(p.templ);
         // The path is the one written in the reference, relative to the content folder.
         EXPECT_EQ(p.templ->AssetPath(), "templates/widget.json");
     }},
    {"list_of_refs_with_null", "objs", R"([{"ref": "target"}, null, {"ref": "holder"}])",
     [](const Probe& p, SceneObject& t, SceneObject& h)
     {
         ASSERT_EQ(p.objs.size(), 3u);
         EXPECT_EQ(p.objs[0].Get(), &t);
         // A null entry keeps its place, so the entry after it is still at index 2.
         EXPECT_FALSE(p.objs[1]);
         EXPECT_EQ(p.objs[2].Get(), &h);
     }},
};

// Builds a one-field scene, loads it through the normal route and passes the result to the row's
// check.
TEST_P(FieldValueTest, ReadsValueFromSceneData)
{
    const FieldCase& c = GetParam();
    // The row's text is spliced into the "fields" object of the Probe, so the case "bool" yields
    // {"b": true}. Target comes with two movers, of which only the second has an id, for the
    // reference cases.
    Write("scenes/One.json", std::string(R"({"objects": [
        {"id": "target", "name": "Target", "components": [{"type": "FastMover"}, {"type": "Mover", "id": "slow"}]},
        {"id": "holder", "name": "Holder", "components": [{"type": "Probe", "id": "probe", "fields": {")") +
                                 c.field + "\": " + c.json + "}}]}]}");
    Install();
    // The file is found by its scene name; "One" does not have to be in the build list.
    ASSERT_TRUE(m_runtime.Scenes().LoadScene("One")) << m_runtime.Scenes().LastError();
    Probe* p = ComponentAt<Probe>("Holder");
    // The check takes a reference, so a missing Probe has to end the test here.
    ASSERT_NE(p, nullptr);
    c.check(*p, *At("Target"), *At("Holder"));
}

// The label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllTypes, FieldValueTest, ::testing::ValuesIn(k_FieldCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace datatest
