/*
 * Registers the navigation types in a fresh registry and compares two of them with a hand-written
 * table of field names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/navigation/NavigationTypes.h"

namespace
{

struct TypeFields
{
    const char* type;
    std::vector<std::string> fields;
};

TEST(NavigationTypesTest, ComponentsRegisterEveryScenedataField)
{
    engine::Registry r;
    engine::RegisterNavigationTypes(r);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.Problems().empty()) << r.Problems().front();
    const std::vector<TypeFields> expected = {
        {"NavWalkable", {"center", "size", "area", "triangles"}},
        {"NavAgent",
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "updateRotation",
          "isStopped"}},
    };
    for (const auto& t : expected)
    {
        const engine::TypeInfo* info = r.Find(t.type);
        ASSERT_NE(info, nullptr) << t.type;
        // An equal count plus every name found rules out extra fields as well as missing ones.
        EXPECT_EQ(info->Fields().size(), t.fields.size()) << t.type;
        for (const auto& f : t.fields)
            EXPECT_NE(info->FindField(f), nullptr) << t.type << "." << f;
    }
}

} // namespace
