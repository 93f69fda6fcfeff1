// Registration mistakes are reported; type relations are known without instances.
#include <functional>

#include "engine/data/SceneFile.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

// Never registered, so a field of this type has no known way to be read.
struct Unregistered
{
    int x = 0;
};
enum class Loose
{
    A
};
// Left out of RegisterTestTypes, so each case can register it under the name "N" without a clash.
class NeedsUnregistered : public Component
{
public:
    Unregistered u;
    std::vector<Loose> loose;
};

struct RegistrationCase
{
    const char* label;
    // Runs on a registry that already holds all the test types; several cases depend on the names
    // "Mover" and "Mood" being taken.
    std::function<void(Registry&)> mistake;
    // Only a part of the expected problem text.
    const char* message;
};

void PrintTo(const RegistrationCase& c, std::ostream* os)
{
    *os << c.label;
}

const RegistrationCase k_Mistakes[] = {
    {"same_name_twice", [](Registry& r) { r.Component<FastMover>("Mover"); },
     "type name \"Mover\" registered twice"},
    {"same_type_twice", [](Registry& r) { r.Component<Mover>("Mover2"); }, "same C++ type as \"Mover\""},
    {"field_twice",
     [](Registry& r) {
         r.Component<NeedsUnregistered>("N")
             .Field("u", &NeedsUnregistered::u)
             .Field("u", &NeedsUnregistered::u);
     },
     "field \"u\" registered twice"},
    {"base_not_registered", [](Registry& r) { r.Component<NeedsUnregistered>("N").Base<Component>(); },
     "names a type that is not registered yet"},
    {"unregistered_struct_field",
     [](Registry& r) { r.Component<NeedsUnregistered>("N").Field("u", &NeedsUnregistered::u); },
     "field \"u\": value type datatest::(anonymous namespace)::Unregistered is not registered"},
    {"unregistered_enum_in_list",
     [](Registry& r) { r.Component<NeedsUnregistered>("N").Field("loose", &NeedsUnregistered::loose); },
     "field \"loose\": value type"},
    {"enum_twice",
     [](Registry& r) {
         // Loose itself is new to the registry, so only the name "Mood" collides.
         r.Enum<Loose>("Mood", {{"A", Loose::A}});
     },
     "enum name \"Mood\" registered twice"},
    {"enum_value_name_twice",
     [](Registry& r) {
         // Both the names and the values are equal; the repeated name is what must be reported.
         r.Enum<Loose>("Loose", {{"A", Loose::A}, {"A", Loose::A}});
     },
     "value name \"A\" given twice"},
};

class RegistryMistakeTest : public DataTest, public ::testing::WithParamInterface<RegistrationCase>
{
};

// Mistakes do not throw or stop the registration call; they are collected and read back through
// Problems().
TEST_P(RegistryMistakeTest, IsReportedAsAProblem)
{
    // The test types must register without problems, or a match below might not come from the
    // mistake.
    ASSERT_TRUE(m_registry.Problems().empty());
    GetParam().mistake(m_registry);
    const auto problems = m_registry.Problems();
    bool found = false;
    for (const auto& p : problems)
        found = found || p.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << Joined(problems);
    // Scene checks refuse to run on an unsound registry.
    std::vector<std::string> errors;
    // Basic.json loads with a sound registry, as the scene tests show, so the refusal comes from
    // the registry.
    EXPECT_FALSE(SceneFile::Check("scenes/Basic.json", m_assets, errors));
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RegistryMistakeTest, ::testing::ValuesIn(k_Mistakes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataTest, RegisteredTypesKnowTheirFieldsAndRelations)
{
    const TypeInfo* fast = m_registry.Find("FastMover");
    ASSERT_NE(fast, nullptr);
    // Lookup by name and by C++ type must lead to the same object, not to equal copies.
    EXPECT_EQ(fast, m_registry.Find(typeid(FastMover)));
    EXPECT_EQ(fast->Kind(), TypeKind::Component);
    // speed and target from Mover come first, followed by its own boost at index 2.
    ASSERT_EQ(fast->Fields().size(), 3u);
    EXPECT_EQ(fast->Fields()[0]->Name(), "speed");
    EXPECT_EQ(fast->Fields()[2]->Name(), "boost");
    EXPECT_TRUE(fast->Is<Mover>());
    EXPECT_TRUE(fast->Is<Component>());
    EXPECT_FALSE(fast->Is<Probe>());
    // The relation runs one way: a base is not one of its derived types.
    EXPECT_FALSE(m_registry.Find("Mover")->Is<FastMover>());
    // Transform is not registered by the test types, so the registry knows it by itself.
    EXPECT_TRUE(m_registry.Find("Transform")->Is<Component>());
    // An abstract type is known and can be referred to, but not created.
    EXPECT_FALSE(m_registry.Find("AbstractShape")->CanCreate());
    EXPECT_TRUE(m_registry.Find("Square")->CanCreate());
    EXPECT_EQ(m_registry.Find("Nothing"), nullptr);
    ASSERT_NE(m_registry.FindEnum("Mood"), nullptr);
    // Mood::Angry has the value 2 and is also the third name given.
    EXPECT_EQ(m_registry.FindEnum(typeid(Mood))->NameOf(2), "Angry");

    // A field repeated from a base writes into the derived instance's base part.
    FastMover m;
    *static_cast<float*>(fast->FindField("speed")->Address(fast->Self(&m))) = 8;
    // Reading through the C++ member proves that the address worked out by the registry falls on
    // the right place in the object.
    EXPECT_FLOAT_EQ(m.speed, 8);
}

} // namespace
} // namespace datatest
