// Scene-data registration of the physics types.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace
{

using namespace engine;

// Registers the physics types in a new registry for each test and checks what scene data relies
// on: that the registry reports no problems, that fields and an enum value can be found by name,
// and that concrete types can be created while the base types cannot. SetUp fills the registry
// before the test body runs, and the runtime is constructed before the registry and destroyed
// after it.
class PhysicsRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterPhysicsTypes(registry); }
    Runtime rt;
    Registry registry;
};

TEST_F(PhysicsRegistrationTest, RegistryIsSound)
{
    // ADD_FAILURE does not end the test, so one run lists every problem found.
    for (const std::string& p : registry.Problems())
        ADD_FAILURE() << p;
}

struct FieldCase
{
    const char* type;
    const char* field;
};

class PhysicsFieldTest : public PhysicsRegistrationTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(PhysicsFieldTest, FieldIsDeclared)
{
    const TypeInfo* t = registry.Find(GetParam().type);
    // Stops here when the type is unknown, since the next line goes through the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->FindField(GetParam().field), nullptr);
}

// Type and field are joined into the test name, as in RigidBody_mass. GoogleTest needs these names
// to be unique, so the same pair must not be listed twice.
INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsFieldTest,
    ::testing::Values(FieldCase{"RigidBody", "mass"}, FieldCase{"RigidBody", "drag"},
                      FieldCase{"RigidBody", "angularDrag"}, FieldCase{"RigidBody", "useGravity"},
                      FieldCase{"RigidBody", "isKinematic"}, FieldCase{"RigidBody", "collisionDetection"},
                      FieldCase{"RigidBody", "freezeRotation"}, FieldCase{"BoxCollider", "isTrigger"},
                      FieldCase{"BoxCollider", "center"}, FieldCase{"BoxCollider", "size"},
                      FieldCase{"SphereCollider", "radius"}, FieldCase{"SphereCollider", "isTrigger"},
                      FieldCase{"CapsuleCollider", "height"}, FieldCase{"CapsuleCollider", "direction"},
                      FieldCase{"MeshCollider", "vertices"}, FieldCase{"MeshCollider", "indices"},
                      FieldCase{"HingeJoint", "connectedBody"}, FieldCase{"HingeJoint", "useLimits"},
                      FieldCase{"HingeJoint", "limitMax"}, FieldCase{"ConeTwistJoint", "anchor"},
                      FieldCase{"ConeTwistJoint", "swingAxis"}, FieldCase{"ConeTwistJoint", "twistLimit"}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

// Looks each type up by its registered name and creates it through its TypeInfo alone, with no
// scene object involved.
TEST_F(PhysicsRegistrationTest, ConcreteTypesAreMadeAndBasesAreNot)
{
    EXPECT_FALSE(registry.Find("Collider")->CanCreate());
    EXPECT_FALSE(registry.Find("Joint")->CanCreate());
    for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "HingeJoint", "ConeTwistJoint"})
    {
        const TypeInfo* t = registry.Find(name);
        ASSERT_NE(t, nullptr) << name;
        std::unique_ptr<Component> c = t->CreateComponent();
        ASSERT_NE(c, nullptr) << name;
        // Catches a name whose factory makes some other component, which the null check above
        // would let through.
        EXPECT_TRUE(t->IsExactly(*c)) << name;
    }
    const EnumInfo* e = registry.FindEnum("CollisionDetectionMode");
    ASSERT_NE(e, nullptr);
    // Compares the registered number with the enumerator itself, so reordering the enum does not
    // break the test as long as the registration follows.
    EXPECT_EQ(e->ValueOf("Continuous"), static_cast<std::int64_t>(CollisionDetectionMode::Continuous));
}

} // namespace
