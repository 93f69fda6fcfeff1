// Ray casts: closest hit, layer masks, length, triggers, and collider sizes under object scale.
#include "PhysicsFixture.h"

#include <optional>

namespace physics_test
{
namespace
{

// Casts rays into small scenes and checks the hit against values worked out from box faces, radii
// and scales. One suite runs table rows against a fixed line of boxes built afresh for each row.
// The other tests build their own objects to check which collider, object and body a hit names,
// how object scale sizes a shape, and when changed collider fields count. Casts come straight
// after the objects are built, with no step between, but a later change to a shape is given one
// step before the next cast.
struct RayCase
{
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int layerMask;
    bool includeTriggers;
    const char* expected; // nullptr: no hit
    // Distance and normal are compared only when a hit is expected, so the no-hit rows fill them
    // with 0 and {}.
    float distance;
    Vector3 normal;
};

// Along +Z from the origin: Start (a box around the origin), Zone (trigger, z = 2), Near (z = 5, layer 0),
// Far (z = 10, layer 3). Every box is 1 unit across.
class RaycastTest : public PhysicsFixture, public ::testing::WithParamInterface<RayCase>
{
protected:
    void SetUp() override
    {
        // Spans z from -0.5 to 0.5, so a ray from the origin starts inside it and must pass on to
        // the next box.
        AddBox(Make("Start", {0, 0, 0}), Vector3::One());
        AddBox(Make("Zone", {0, 0, 2}), Vector3::One(), true);
        // The near face lies at z = 4.5 and the far face at 5.5, which gives 4.5 from the origin
        // and 20 - 5.5 = 14.5 from z = 20.
        AddBox(Make("Near", {0, 0, 5}), Vector3::One());
        AddBox(Make("Far", {0, 0, 10}, "Untagged", 3), Vector3::One());
    }
};

TEST_P(RaycastTest, ClosestHitWithinLengthOnMaskedLayers)
{
    const RayCase c = GetParam();
    RaycastHit hit;
    const bool got =
        Physics::Raycast(Ray(c.origin, c.direction), c.maxDistance, c.layerMask, hit, c.includeTriggers);
    if (!c.expected)
    {
        EXPECT_FALSE(got) << (hit.object ? hit.object->Name() : "");
        return;
    }
    ASSERT_TRUE(got);
    ASSERT_TRUE(hit.object);
    EXPECT_EQ(hit.object->Name(), c.expected);
    EXPECT_EQ(hit.collider.Get(), hit.object->GetComponent<Collider>());
    // None of the boxes from SetUp has a body, so a hit here must leave this empty.
    EXPECT_FALSE(hit.rigidBody);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Ties point and distance together. The slanted direction is about 4 long, so without
    // normalising, GetPoint would land near z = 18 instead of 4.5.
    EXPECT_NEAR(Vector3::Distance(hit.point, Ray(c.origin, c.direction).GetPoint(c.distance)), 0.0f, 1e-3f);
    // The expected normals are unit vectors, so a hit on the opposite face would give -1 here.
    EXPECT_NEAR(Vector3::Dot(hit.normal, c.normal), 1.0f, 1e-3f);
}

constexpr float k_Inf = Physics::k_Infinity;
const Vector3 k_Back{0, 0, -1};
const Vector3 k_Front{0, 0, 1};

// Mask 1 selects layer 0 alone and 1 << 3 only Far. The slanted ray reaches z = 4.5 having risen
// 0.1125, to y = -0.1875, still within Near's face; its length is sqrt(4.5² + 0.1125²), about
// 4.5014.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"StartsInsideSkipsThatBox",
                {0, 0, 0},
                k_Front,
                k_Inf,
                Physics::k_AllLayers,
                false,
                "Near",
                4.5f,
                k_Back},
        RayCase{
            "TriggerWhenAsked", {0, 0, 0}, k_Front, k_Inf, Physics::k_AllLayers, true, "Zone", 1.5f, k_Back},
        RayCase{"MaskSkipsLayerZero", {0, 0, 0}, k_Front, k_Inf, 1 << 3, false, "Far", 9.5f, k_Back},
        RayCase{"MaskWithNoObjects", {0, 0, 0}, k_Front, k_Inf, 1 << 5, false, nullptr, 0, {}},
        RayCase{"TooShort", {0, 0, 0}, k_Front, 4.4f, Physics::k_AllLayers, false, nullptr, 0, {}},
        RayCase{
            "JustLongEnough", {0, 0, 0}, k_Front, 4.6f, Physics::k_AllLayers, false, "Near", 4.5f, k_Back},
        RayCase{"TriggerMaskedOut", {0, 0, 0}, k_Front, k_Inf, 1 << 3, true, "Far", 9.5f, k_Back},
        RayCase{"FromBeyond", {0, 0, 20}, k_Back, k_Inf, Physics::k_AllLayers, false, "Far", 9.5f, k_Front},
        RayCase{"FromBeyondLayerZeroOnly", {0, 0, 20}, k_Back, k_Inf, 1, false, "Near", 14.5f, k_Front},
        RayCase{"SidewaysMisses", {0, 0, 0}, {1, 0, 0}, k_Inf, Physics::k_AllLayers, false, nullptr, 0, {}},
        RayCase{
            "FromAbove", {0, 8, 5}, {0, -1, 0}, k_Inf, Physics::k_AllLayers, false, "Near", 7.5f, {0, 1, 0}},
        RayCase{"SlantedDirectionIsNormalised",
                {0, -0.3f, 0},
                {0, 0.1f, 4},
                k_Inf,
                1,
                false,
                "Near",
                4.5014f,
                k_Back}),
    [](const auto& info) { return std::string(info.param.name); });

// The arm has no body of its own, so the hit must name the parent's body while collider and object
// stay the child's. The two boxes are 1 across and 2 apart in x, so each ray can meet only one of
// them.
TEST_F(PhysicsFixture, RayHitOnChildColliderReportsTheBody)
{
    SceneObject* body = Make("Body", {0, 0, 5});
    auto& rb = AddBody(body, false, true);
    SceneObject* part = Make("Arm", {2, 0, 5}, "Untagged", 0, &body->GetTransform());
    auto& arm = AddBox(part, Vector3::One());
    AddBox(body, Vector3::One());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2, 0, 0}, k_Front), hit));
    EXPECT_EQ(hit.collider.Get(), &arm);
    EXPECT_EQ(hit.object.Get(), part);
    EXPECT_EQ(hit.rigidBody.Get(), &rb);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, k_Front), hit));
    EXPECT_EQ(hit.object.Get(), body);
}

struct ScaleCase
{
    Shape shape;
    Vector3 scale;
    // Under uneven scale a sphere takes the largest axis: {1, 3, 1} gives 0.5 * 3 = 1.5. A capsule
    // scaled {3, 1, 1} gets radius 1.5, which outgrows its half height of 1, so its top is 1.5
    // too.
    float top; // highest point of the shape above its object's position
};

class ColliderScaleTest : public PhysicsFixture, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ColliderScaleTest, ObjectScaleSizesTheShape)
{
    const ScaleCase c = GetParam();
    SceneObject* o = Make("Thing", {0, 0, 0});
    o->GetTransform().SetLocalScale(c.scale);
    Collider& col = AddShape(o, c.shape, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Down()), hit));
    EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    Vector3 lo, hi;
    ASSERT_TRUE(col.GetWorldBounds(lo, hi));
    // The shape is centred on the origin, so the bounds mirror each other; they are allowed more
    // slack than the ray hit.
    EXPECT_NEAR(hi.y, c.top, 0.05f);
    EXPECT_NEAR(lo.y, -c.top, 0.05f);

    // Scaling at run time rebuilds the shape at the next step.
    o->GetTransform().SetLocalScale(c.scale * 2.0f);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Down()), hit));
    // The largest doubled top is 4, so the ray from y = 10 still starts outside the shape.
    EXPECT_NEAR(hit.point.y, c.top * 2.0f, 1e-3f);
}

// Unit shapes: box edge 1, sphere radius 0.5, capsule radius 0.5 and height 2 along Y.
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderScaleTest,
                         ::testing::Values(ScaleCase{Shape::Box, {4, 4, 4}, 2.0f},
                                           ScaleCase{Shape::Box, {1, 3, 1}, 1.5f},
                                           ScaleCase{Shape::Sphere, {2, 2, 2}, 1.0f},
                                           ScaleCase{Shape::Sphere, {1, 3, 1}, 1.5f},
                                           ScaleCase{Shape::Capsule, {1, 2, 1}, 2.0f},
                                           ScaleCase{Shape::Capsule, {3, 1, 1}, 1.5f}));

TEST_F(PhysicsFixture, FieldChangesAfterAddingTakeEffect)
{
    SceneObject* o = Make("Ball", {0, 0, 0});
    auto& s = o->AddComponent<SphereCollider>();
    s.radius = 2.0f; // set after the component was enabled, before any step
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Down()), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    s.radius = 3.0f;
    s.center = {0, 1, 0};
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Down()), hit));
    // Centre 1 plus radius 3 gives 4; if only the radius had been taken up, the hit would be at 3.
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

} // namespace
} // namespace physics_test
