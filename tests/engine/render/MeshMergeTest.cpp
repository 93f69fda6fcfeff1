// What scenery merging needs of meshes and renderers: one sub-mesh appended on its own, world
// bounds as drawn, shadow settings from data, and the draw calls a frame costs.
#include "RenderTestSupport.h"

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"

namespace
{

using namespace engine;

// Two separate triangles, each its own sub-mesh given as first index and index count. The seventh
// vertex, at (9, 9, 9), is used by neither, so a copy that takes too much shows up in both the
// vertex count and the bounds.
std::shared_ptr<Mesh> TwoPartMesh()
{
    auto m = std::make_shared<Mesh>();
    m->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {9, 9, 9}});
    m->SetNormals(std::vector<Vector3>(7, Vector3::Back()));
    m->SetIndices({0, 2, 1, 3, 5, 4});
    m->SetSubMeshes({{0, 3}, {3, 3}});
    return m;
}

TEST(MeshAppendSubMeshTest, OnlyThatRunAndTheVerticesItUsesAreCopiedAndMoved)
{
    const auto source = TwoPartMesh();
    Mesh merged;
    // The 1 picks the source sub-mesh and the final 0 the target one. Both copies go to target 0,
    // so they share a single sub-mesh.
    ASSERT_TRUE(
        merged.AppendSubMesh(*source, 1, Matrix4x4::TRS({0, 0, 10}, Quaternion::Identity(), {1, 1, 1}), 0));
    ASSERT_TRUE(
        merged.AppendSubMesh(*source, 1, Matrix4x4::TRS({0, 0, 20}, Quaternion::Identity(), {1, 1, 1}), 0));
    EXPECT_EQ(merged.VertexCount(), 6u) << "three used vertices per copy, the unused one left out";
    EXPECT_EQ(merged.SubMeshes().size(), 1u);
    EXPECT_EQ(merged.TriangleCount(), 2u);
    // The source triangle spans x 2 to 3 and y 0 to 1, and the two copies lie at z 10 and 20. The
    // stray vertex would have pushed the maximum x to 9 or more.
    EXPECT_TRUE(merged.BoundsMin() == Vector3(2, 0, 10));
    EXPECT_TRUE(merged.BoundsMax() == Vector3(3, 1, 20));
    EXPECT_EQ(merged.Validate(), "");
    EXPECT_FALSE(merged.AppendSubMesh(*source, 2, Matrix4x4::Identity(), 0)) << "no such sub-mesh";
    // A refused append must leave the mesh as it was, with no vertices half added.
    EXPECT_EQ(merged.VertexCount(), 6u);
}

class MeshMergeTest : public render_test::RenderFixture
{
};

TEST_F(MeshMergeTest, WorldBoundsFollowTheObjectsPlaceTurnAndScale)
{
    // The box is 4 by 1 by 1. Scaling y by 2 makes it 4 by 2 by 1, and the quarter turn about Y
    // then swaps x and z, giving 1 by 2 by 4.
    MeshRenderer& r = AddShape("Beam", PrimitiveType::Box, {5, 0, 0}, {4, 1, 1}, nullptr);
    r.GetTransform().SetEulerAngles({0, 90, 0});
    r.GetTransform().SetLocalScale({1, 2, 1});
    Bounds b;
    ASSERT_TRUE(r.GetWorldBounds(b));
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    EXPECT_NEAR(b.size.x, 1, 1e-4f);
    EXPECT_NEAR(b.size.y, 2, 1e-4f);
    EXPECT_NEAR(b.size.z, 4, 1e-4f);

    SceneObject* bare = SceneObject::Create("Bare");
    EXPECT_FALSE(bare->AddComponent<MeshRenderer>().GetWorldBounds(b)) << "no mesh, no bounds";
}

TEST_F(MeshMergeTest, DrawCallsCountOneOpaqueBatchPerMeshAndOneCallPerBlendedDraw)
{
    AddCamera();
    // The alpha of 0.5 is what makes draws with this material blended.
    Material& glass = MakeMaterial({1, 1, 1, 0.5f});
    // Equal type and size give these boxes one shared mesh, which lets them form a single batch.
    for (float x : {-2.0f, 0.0f, 2.0f})
        AddShape("Same", PrimitiveType::Box, {x, 0, 5}, {1, 1, 1}, nullptr);
    AddShape("Other", PrimitiveType::Box, {0, 2, 5}, {2, 1, 1}, nullptr);
    AddShape("Glass A", PrimitiveType::Box, {0, -2, 5}, {1, 1, 1}, &glass);
    AddShape("Glass B", PrimitiveType::Box, {1, -2, 5}, {1, 1, 1}, &glass);
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 32, 32);
    EXPECT_EQ(frame.meshes.size(), 6u);
    // One batch for the three equal boxes, one for the wider box and one for each glass box: 1 + 1
    // + 2 = 4. The glass boxes share both mesh and material and still count separately.
    EXPECT_EQ(RenderWorld::CountMeshBatches(frame), 4) << "three boxes of one mesh, one other, two blended";
}

} // namespace
