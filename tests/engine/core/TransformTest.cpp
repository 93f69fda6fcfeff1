/*
 * Checks that transforms in a tree keep local and world values in agreement, and that change
 * stamps show which nodes a change has reached. The tests build small trees, alter one node and
 * read values on it or further down. In the stamp tests the order of reads and writes matters: a
 * stamp is taken first and compared after the change, and some nodes are left unread on purpose so
 * that they stay dirty. The scale version is read through a static call, so it is not tied to a
 * single transform.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace
{

struct TransformTest : ::testing::Test
{
    Runtime rt;
    // Creates an object without a parent, so the world position and rotation set here are its
    // local ones as well. The caller gets a reference to the object's own transform, which must
    // not be used once that object is destroyed.
    Transform& Make(const char* name, Vector3 pos, Vector3 euler = {}, Vector3 scale = Vector3::One())
    {
        Transform& t = SceneObject::Create(name)->GetTransform();
        t.SetPosition(pos);
        t.SetEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale)
{
    Transform& parent = Make("P", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform& child = SceneObject::Create("C", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0}); // +Z turned 90° about Y is +X, doubled
    parent.SetPosition({0, 5, 0});
    // The child's offset from the parent is still (2, 0, 0), now added to (0, 5, 0).
    ExpectNear(child.Position(), {2, 5, 0});
    // A direction takes the parent's rotation but not its scale, so it keeps length 1 although the
    // parent doubles sizes.
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SettingLocalPositionAndRotationTogetherMovesTheSubtreeOnce)
{
    Transform& parent = Make("P", {10, 0, 0});
    Transform& child = SceneObject::Create("C", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Besides checking the start position, this read brings the child's world values up to date
    // before the stamps are taken.
    ExpectNear(child.Position(), {10, 0, 1});
    const std::uint32_t parentStamp = parent.ChangeStamp();
    const std::uint32_t childStamp = child.ChangeStamp();
    parent.SetLocalPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_GT(parent.ChangeStamp(), parentStamp);
    // The child was not touched itself, but its world placement changed with the parent, so its
    // stamp has to move as well.
    EXPECT_GT(child.ChangeStamp(), childStamp);
    ExpectNear(parent.LocalPosition(), {0, 5, 0});
    // The local offset (0, 0, 1) becomes (1, 0, 0) under the 90° turn about Y and is added to (0,
    // 5, 0). A result of (0, 5, 1) would mean that only the position had been applied.
    ExpectNear(child.Position(), {1, 5, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
}

struct ReparentCase
{
    bool worldPositionStays;
    Vector3 expectedWorld;
    Vector3 expectedLocal;
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase>
{
};

TEST_P(ReparentTest, KeepsWorldOrLocalValues)
{
    const ReparentCase c = GetParam();
    Transform& parent = Make("P", {5, 0, 0});
    Transform& t = Make("T", {1, 2, 3});
    t.SetParent(&parent, c.worldPositionStays);
    ExpectNear(t.Position(), c.expectedWorld);
    ExpectNear(t.LocalPosition(), c.expectedLocal);
    EXPECT_EQ(t.Parent(), &parent);
    EXPECT_EQ(parent.ChildCount(), 1);
    // Detaching while keeping the world position must give back the same place in both modes,
    // whatever the local values were under the parent.
    t.SetParent(nullptr, true);
    ExpectNear(t.Position(), c.expectedWorld);
    EXPECT_EQ(parent.ChildCount(), 0);
}

// The parent sits at x = 5. If the world position stays, the local x becomes 1 - 5 = -4. If the
// local values stay, the world x becomes 5 + 1 = 6.
INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{true, {1, 2, 3}, {-4, 2, 3}},
                                           ReparentCase{false, {6, 2, 3}, {1, 2, 3}}));

TEST_F(TransformTest, RefusesCycles)
{
    Transform& a = Make("A", {});
    Transform& b = SceneObject::Create("B", &a)->GetTransform();
    // Would hang a below its own child. The call must leave both links as they were, since a loop
    // would give walks up to the root no end.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, FindByPathAndInverse)
{
    Transform& root = Make("Root", {1, 0, 0}, {0, 45, 0});
    Transform& mid = SceneObject::Create("Mid", &root)->GetTransform();
    Transform& leaf = SceneObject::Create("Leaf", &mid)->GetTransform();
    // The path is relative to the transform it is called on, so it starts with a child's name and
    // leaves out "Root".
    EXPECT_EQ(root.Find("Mid/Leaf"), &leaf);
    EXPECT_EQ(root.Find("Mid/None"), nullptr);
    const Vector3 p{3, 4, 5};
    ExpectNear(root.TransformPoint(root.InverseTransformPoint(p)), p);
    // The leaf is a grandchild of root, so the test covers more than the direct parent.
    EXPECT_TRUE(leaf.IsChildOf(root));
    EXPECT_EQ(&leaf.Root(), &root);
}

// A child placed in world space lands there after its parent, or an ancestor of the parent, moved,
// turned or scaled since the child was last placed.
TEST_F(TransformTest, WorldPlacementFollowsEveryChangeAbove)
{
    Transform& top = Make("Top", {1, 0, 0}, {0, 30, 0});
    Transform& parent = SceneObject::Create("Parent", &top)->GetTransform();
    parent.SetLocalPosition({0, 2, 0});
    Transform& child = SceneObject::Create("Child", &parent)->GetTransform();
    const Vector3 goal{3, 4, 5};
    // The changes add up, as nothing is undone between rounds: the last one runs with all earlier
    // moves, turns and scales in force. The empty first entry gives a plain placement before
    // anything has changed.
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            parent.SetLocalPosition({2, 2, -1});
        },
        [&] { parent.SetLocalRotation(Quaternion::Euler(10, 70, 0)); },
        [&] {
            // From this round on the parent has a different scale on each axis, so the conversion
            // to local space must undo rotation and scale in the right order.
            parent.SetLocalScale({2, 1, 0.5f});
        },
        [&] {
            top.SetPosition({-4, 1, 2});
        },
        [&] {
            top.SetEulerAngles({0, -50, 20});
        },
    };
    for (const auto& change : changes)
    {
        change();
        // Placing in world space goes through the inverse of the parent's current world transform.
        // If a cached inverse survived one of the changes, the child would land beside the goal.
        child.SetPosition(goal);
        ExpectNear(child.Position(), goal);
        // The same round trip on the parent itself, which tells a fault in its conversions from
        // one in the child's placement.
        ExpectNear(parent.TransformPoint(parent.InverseTransformPoint(goal)), goal);
    }
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget)
{
    Transform& t = Make("T", {0, 0, 0});
    t.LookAt({10, 0, 10});
    // Forward has length 1 however far the target is, so the expected value is about (0.707, 0,
    // 0.707).
    ExpectNear(t.Forward(), Vector3{1, 0, 1}.Normalized());
}

TEST_F(TransformTest, ChildrenOfADestroyedParentGoWithIt)
{
    Transform& parent = Make("P", {});
    Ref<SceneObject> child = SceneObject::Create("C", &parent);
    SceneObject::Destroy(&parent.GetObject());
    // Carries out the requested destruction without stepping a frame. The Ref to the child then
    // tests false, although only the parent was named.
    rt.FlushDestroyed();
    EXPECT_FALSE(child);
}

} // namespace

// A change to a middle transform leaves it and its subtree dirty until someone reads them; later
// changes above it must still show in the stamps below.
enum class AncestorChange
{
    Position,
    Rotation,
    Scale,
    Reparent
};

class DirtyMiddleStampTest : public TransformTest, public ::testing::WithParamInterface<AncestorChange>
{
};

TEST_P(DirtyMiddleStampTest, GrandchildStampSeesAnAncestorChangeAfterADirtyMiddle)
{
    Transform& top = Make("Top", {0, 0, 0});
    Transform& middle = SceneObject::Create("Middle", &top)->GetTransform();
    Transform& leaf = SceneObject::Create("Leaf", &middle)->GetTransform();
    Transform& elsewhere = Make("Elsewhere", {5, 0, 0});
    (void)leaf.Position();
    // The leaf was read just before, so the chain starts clean and this write is what makes its
    // lower part dirty.
    middle.SetLocalPosition({0, 1, 0}); // middle and leaf stay dirty: nobody reads them
    const std::uint32_t before = leaf.ChangeStamp();
    // ChangeStamp takes in everything up to the root, while this one stops below the given
    // ancestor. The pair lets the test tell "moved in the world" from "moved relative to middle".
    const std::uint32_t belowMiddle = leaf.ChangeStampBelow(middle);
    // In each case the change comes from above while middle and leaf are already dirty. An update
    // that stopped at nodes already marked dirty would not reach the leaf, and its stamp would
    // keep the old value.
    switch (GetParam())
    {
    case AncestorChange::Position:
        top.SetPosition({3, 0, 0});
        break;
    case AncestorChange::Rotation:
        top.SetEulerAngles({0, 90, 0});
        break;
    case AncestorChange::Scale:
        top.SetLocalScale({2, 2, 2});
        break;
    case AncestorChange::Reparent:
        // Keeps the local values, so middle goes from (0, 1, 0) to (5, 1, 0) in the world and the
        // leaf goes with it.
        middle.SetParent(&elsewhere, false);
        break;
    }
    EXPECT_NE(leaf.ChangeStamp(), before);
    EXPECT_EQ(leaf.ChangeStampBelow(middle), belowMiddle) << "the leaf did not move relative to its parent";
}

INSTANTIATE_TEST_SUITE_P(Changes, DirtyMiddleStampTest,
                         ::testing::Values(AncestorChange::Position, AncestorChange::Rotation,
                                           AncestorChange::Scale, AncestorChange::Reparent));

TEST_F(TransformTest, StampBelowAnAncestorSeesOnlyTheChainBetween)
{
    Transform& top = Make("Top", {0, 0, 0});
    Transform& middle = SceneObject::Create("Middle", &top)->GetTransform();
    Transform& leaf = SceneObject::Create("Leaf", &middle)->GetTransform();
    const std::uint32_t below = leaf.ChangeStampBelow(top);
    top.SetPosition({1, 0, 0});
    // The ancestor named in the call does not count itself, so moving top leaves the value alone.
    // Changes to middle and leaf, which lie in between, both show.
    EXPECT_EQ(leaf.ChangeStampBelow(top), below);
    middle.SetLocalPosition({0, 1, 0});
    const std::uint32_t afterMiddle = leaf.ChangeStampBelow(top);
    EXPECT_NE(afterMiddle, below);
    leaf.SetLocalEulerAngles({0, 0, 30});
    EXPECT_NE(leaf.ChangeStampBelow(top), afterMiddle);
    EXPECT_EQ(leaf.ChangeStampBelow(leaf), 0u) << "nothing lies below a transform and itself";
}

TEST_F(TransformTest, ScaleVersionMovesWithScalesAndParentsOnly)
{
    Transform& a = Make("A", {0, 0, 0});
    Transform& b = Make("B", {1, 0, 0});
    std::uint32_t v = Transform::ScaleVersion();
    a.SetPosition({0, 2, 0});
    a.SetEulerAngles({0, 45, 0});
    EXPECT_EQ(Transform::ScaleVersion(), v) << "moving and turning leave every scale as it was";
    a.SetLocalScale({1, 2, 1});
    EXPECT_NE(Transform::ScaleVersion(), v);
    // Read again so that the next comparison depends on the new parent alone and not on the scale
    // set before.
    v = Transform::ScaleVersion();
    b.SetParent(&a, false);
    EXPECT_NE(Transform::ScaleVersion(), v) << "a new parent brings a new world scale";
    // With its local scale of one kept, b shows exactly the scale of its new parent.
    ExpectNear(b.LossyScale(), {1, 2, 1});
}
