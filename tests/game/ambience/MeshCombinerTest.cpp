// Static scenery is merged per material, sub-mesh and shadow setting, all at once or per grid cell.
#include "AmbienceTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "game/ambience/MeshCombineUtility.h"
#include "game/ambience/MeshCombiner.h"

namespace
{

using ambience_test::AmbienceFixture;
using engine::Bounds;
using engine::MeshRenderer;
using engine::SceneObject;
using engine::Vector3;
using game::MeshCombineUtility;

class MeshCombinerTest : public AmbienceFixture
{
protected:
    // The base fixture is built first, so MakeMaterial() can be used here. The materials are held
    // by unique_ptr, so these references stay valid when the vector grows.
    MeshCombinerTest() : stone(MakeMaterial({0.5f, 0.5f, 0.5f, 1})), tile(MakeMaterial({0.9f, 0.9f, 0.8f, 1}))
    {
    }

    // Has no renderer of its own, so it adds nothing to a merge except its children.
    SceneObject* Parent(const std::string& name) { return SceneObject::Create(name); }
    SceneObject* Piece(SceneObject* parent, const Vector3& position, engine::Material* m,
                       const Vector3& size = {1, 1, 1})
    {
        SceneObject* o = Box("Piece", position, m, size);
        o->GetTransform().SetParent(&parent->GetTransform(), true);
        return o;
    }
    // A mesh of two triangles, one per sub-mesh.
    static std::shared_ptr<engine::Mesh> TwoPartMesh()
    {
        // Sub-mesh 0 covers x 0..1 and sub-mesh 1 covers x 2..3. The gap lets a test tell from the
        // bounds alone which part it got.
        auto m = std::make_shared<engine::Mesh>();
        m->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}});
        m->SetNormals(std::vector<Vector3>(6, Vector3::Back()));
        m->SetIndices({0, 2, 1, 3, 5, 4});
        // Each pair is the first index and the number of indices, so the two parts share one index
        // list without overlapping.
        m->SetSubMeshes({{0, 3}, {3, 3}});
        return m;
    }
    // Only sets the component up. The merge happens in the next Frames(1), so a test can still
    // change the grid fields through the returned reference.
    game::MeshCombiner& Combiner(std::vector<SceneObject*> parents, bool useGrid = false)
    {
        SceneObject* o = SceneObject::Create("Combiner");
        auto& c = o->AddComponent<game::MeshCombiner>();
        for (SceneObject* p : parents)
            c.combineParents.emplace_back(p);
        c.useGrid = useGrid;
        return c;
    }
    // Finds the results by name, in scene order; the tests that index the list rely on batches
    // appearing in the order their first piece was met. The pointers belong to the scene.
    std::vector<SceneObject*> Merged()
    {
        std::vector<SceneObject*> out;
        for (const auto& o : rt.Scenes().GetActiveScene().Objects())
            if (o->Name() == "Level_Combined" && !o->IsDestroying()) out.push_back(o.get());
        return out;
    }
    static const engine::Mesh& MeshOf(const SceneObject* o)
    {
        return *o->GetComponent<engine::MeshFilter>()->GetMesh();
    }
    static std::size_t Triangles(const std::vector<SceneObject*>& merged)
    {
        std::size_t n = 0;
        for (const SceneObject* o : merged)
            n += MeshOf(o).TriangleCount();
        return n;
    }

    engine::Material& stone;
    engine::Material& tile;
};

TEST_F(MeshCombinerTest, OneMergedObjectPerMaterialAndShadowSettingWithWorldSpaceVertices)
{
    SceneObject* scenery = Parent("Scenery");
    Piece(scenery, {0, 0, 0}, &stone);
    Piece(scenery, {4, 0, 0}, &stone);
    SceneObject* shadowless = Piece(scenery, {8, 0, 0}, &stone);
    // Same material as the two pieces before it, but a different shadow setting, so it may not
    // join their batch.
    shadowless->GetComponent<MeshRenderer>()->SetShadowCasting(engine::ShadowCastingMode::Off);
    Piece(scenery, {0, 0, 4}, &tile);
    shadowless->AddComponent<engine::BoxCollider>();
    Combiner({scenery});
    Frames(1);

    const auto merged = Merged();
    ASSERT_EQ(merged.size(), 3u) << "stone casting, stone not casting, tile";
    EXPECT_EQ(merged[0]->GetComponent<MeshRenderer>()->SharedMaterial(), &stone);
    // A box has 12 triangles, so two of them make 24.
    EXPECT_EQ(MeshOf(merged[0]).TriangleCount(), 24u) << "two boxes";
    EXPECT_EQ(merged[1]->GetComponent<MeshRenderer>()->ShadowCasting(), engine::ShadowCastingMode::Off);
    EXPECT_EQ(merged[2]->GetComponent<MeshRenderer>()->SharedMaterial(), &tile);
    EXPECT_EQ(merged[0]->GetTransform().Parent(), nullptr);
    Bounds b;
    ASSERT_TRUE(merged[0]->GetComponent<MeshRenderer>()->GetWorldBounds(b));
    // The boxes are 1 wide and stand at x = 0 and x = 4, so the merged bounds run from -0.5 to
    // 4.5. The merged object has no parent, and its vertices carry the positions of the sources.
    EXPECT_NEAR(b.Min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.Max().x, 4.5f, 1e-5f);
    // The sources lose their renderer and filter but keep their object and colliders.
    EXPECT_EQ(shadowless->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(shadowless->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_NE(shadowless->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(MeshCombinerTest, EachSubMeshGoesToTheBatchOfItsMaterialAsASingleSubMesh)
{
    SceneObject* scenery = Parent("Scenery");
    SceneObject* two = Piece(scenery, {}, nullptr);
    two->GetComponent<engine::MeshFilter>()->SetSharedMesh(TwoPartMesh());
    auto* r = two->GetComponent<MeshRenderer>();
    // One material for each sub-mesh, in the same order; the pairing is by index.
    r->SetSharedMaterials({engine::Ref<engine::Material>(&stone), engine::Ref<engine::Material>(&tile)});
    Combiner({scenery});
    Frames(1);
    const auto merged = Merged();
    ASSERT_EQ(merged.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // The source had two sub-meshes, but each result holds just the one triangle of its
        // material and starts again with a single sub-mesh.
        EXPECT_EQ(MeshOf(merged[i]).SubMeshes().size(), 1u);
        EXPECT_EQ(MeshOf(merged[i]).TriangleCount(), 1u);
    }
    EXPECT_EQ(merged[0]->GetComponent<MeshRenderer>()->SharedMaterial(), &stone);
    EXPECT_NEAR(MeshOf(merged[0]).BoundsMax().x, 1, 1e-5f) << "sub-mesh 0 with the first material";
    EXPECT_EQ(merged[1]->GetComponent<MeshRenderer>()->SharedMaterial(), &tile);
    // Sub-mesh 1 starts at x = 2. A minimum of 0 would mean that triangles of the first part had
    // come along.
    EXPECT_NEAR(MeshOf(merged[1]).BoundsMin().x, 2, 1e-5f);
}

TEST_F(MeshCombinerTest, FewerMaterialsThanSubMeshesDrawTheRestWithTheLastOne)
{
    SceneObject* scenery = Parent("Scenery");
    // One material for the two sub-meshes set on the next line, so sub-mesh 1 has no entry of its
    // own.
    SceneObject* two = Piece(scenery, {}, &stone);
    two->GetComponent<engine::MeshFilter>()->SetSharedMesh(TwoPartMesh());
    Combiner({scenery});
    Frames(1);
    const auto merged = Merged();
    // Two results although the material is the same: the sub-mesh index is part of what makes a
    // batch.
    ASSERT_EQ(merged.size(), 2u) << "sub-mesh 1 is kept, not lost with its source";
    EXPECT_EQ(merged[1]->GetComponent<MeshRenderer>()->SharedMaterial(), &stone);
    EXPECT_EQ(Triangles(merged), 2u);
}

TEST_F(MeshCombinerTest, AParentListedWithItsOwnChildIsMergedOnce)
{
    SceneObject* scenery = Parent("Scenery");
    SceneObject* wall = Piece(scenery, {0, 0, 0}, &stone);
    Piece(wall, {2, 0, 0}, &stone);
    // The wall and its child can be reached through the scenery, through the wall's own entry and
    // through the repeated scenery. Two boxes of 12 triangles show that each was copied once.
    Combiner({scenery, wall, scenery});
    Frames(1);
    const auto merged = Merged();
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(MeshOf(merged[0]).TriangleCount(), 24u);
}

TEST_F(MeshCombinerTest, NothingUnderTheParentsMakesNothing)
{
    // A null entry in the list must be passed over, and the combiner on the next line has no
    // parents at all. Neither may leave an empty merged object behind.
    Combiner({Parent("Empty"), nullptr});
    Combiner({});
    Frames(1);
    EXPECT_TRUE(Merged().empty());
}

TEST_F(MeshCombinerTest, GridCellsRunXSlowestAndZFastest)
{
    game::MeshCombiner& c = Combiner({}, true);
    c.gridCenter = {0, 0, 0};
    // These are full edge lengths, not half sizes: 4 / 2, 2 / 1 and 4 / 2 give cells of 2 x 2 x 2,
    // and the grid runs from -2 to 2 in x and z.
    c.gridExtents = {4, 2, 4};
    c.gridResolution = {2, 1, 2};
    EXPECT_EQ(c.GetGridCellCount(), 4);
    Bounds b;
    ASSERT_TRUE(c.GetGridCellBounds(1, b));
    // The index is (x * 1 + y) * 2 + z at this resolution. Index 1 is therefore the second cell in
    // z, centred at x = -2 + 1 = -1 and z = -2 + 3 = 1, while index 2 moves on in x.
    EXPECT_TRUE(b.center == Vector3(-1, 0, 1)) << "(0, 0, 1)";
    ASSERT_TRUE(c.GetGridCellBounds(2, b));
    EXPECT_TRUE(b.center == Vector3(1, 0, -1)) << "(1, 0, 0)";
    EXPECT_TRUE(b.size == Vector3(2, 2, 2));
    // The valid indices are 0 to 3; one past the end and a negative one are refused.
    EXPECT_FALSE(c.GetGridCellBounds(4, b));
    EXPECT_FALSE(c.GetGridCellBounds(-1, b));
}

TEST_F(MeshCombinerTest, ARendererJoinsOnlyTheFirstCellItTouchesAndOnesOutsideStay)
{
    SceneObject* scenery = Parent("Scenery");
    Piece(scenery, {-1, 0, 0}, &stone, {0.5f, 0.5f, 0.5f}); // straddles cells 0 and 1
    Piece(scenery, {1, 0, -1}, &stone, {0.5f, 0.5f, 0.5f}); // inside cell 2
    Piece(scenery, {1, 0, 1}, &stone, {0.5f, 0.5f, 0.5f});  // inside cell 3
    SceneObject* outside = Piece(scenery, {10, 0, 0}, &stone);
    game::MeshCombiner& c = Combiner({scenery}, true);
    c.gridExtents = {4, 2, 4};
    c.gridResolution = {2, 1, 2};
    // The box reaches from z = -0.25 to 0.25 and so lies in cells 0 and 1. The lower index wins,
    // which keeps its triangles from being merged twice.
    EXPECT_EQ(c.FirstCellTouching(Bounds::FromCenterSize({-1, 0, 0}, {0.5f, 0.5f, 0.5f})), 0);
    EXPECT_EQ(c.FirstCellTouching(Bounds::FromCenterSize({0, 0, 0}, {0, 0, 0})), 0)
        << "a point on the corner";
    // The box starts at x = 2, exactly on the outer face of the grid, and bare contact counts. It
    // spans z = 0 and so touches cells 2 and 3, of which 2 comes first.
    EXPECT_EQ(c.FirstCellTouching(Bounds::FromCenterSize({2.5f, 0, 0}, {1, 1, 1})), 2) << "touching the face";
    Frames(1);
    const auto merged = Merged();
    ASSERT_EQ(merged.size(), 3u) << "cells 0, 2 and 3; the straddler only once";
    // Three boxes of 12 triangles. Cell 1 makes no object, since the only piece touching it went
    // to cell 0.
    EXPECT_EQ(Triangles(merged), 36u);
    EXPECT_NE(outside->GetComponent<MeshRenderer>(), nullptr) << "outside the grid: left alone";
}

struct ResolutionCase
{
    const char* name;
    std::array<int, 3> resolution;
    // 64 bits wide, because the huge case has 10^15 cells, far beyond a 32-bit int.
    std::int64_t cells;
};

TEST_F(MeshCombinerTest, ZeroNegativeAndHugeResolutionsNeitherOverflowNorHang)
{
    // In the second row the product -1 * -1 * 2 would be a positive 2, so each axis has to be
    // checked by itself.
    const ResolutionCase cases[] = {
        {"zero", {2, 0, 2}, 0},
        {"two negatives", {-1, -1, 2}, 0},
        {"huge", {100000, 100000, 100000}, 1000000000000000LL},
    };
    for (const ResolutionCase& rc : cases)
    {
        // Earlier cases stay in the scene. A parent of its own for each case keeps its combiner
        // away from their pieces.
        SceneObject* scenery = Parent(rc.name);
        SceneObject* piece = Piece(scenery, {0.25f, 0.25f, 0.25f}, &stone, {0.1f, 0.1f, 0.1f});
        game::MeshCombiner& c = Combiner({scenery}, true);
        c.gridExtents = {10, 10, 10};
        c.gridResolution = rc.resolution;
        EXPECT_EQ(c.GetGridCellCount(), rc.cells) << rc.name;
        Frames(1); // a walk over every cell of the huge grid would not end
        // A missing renderer is the sign of a merge, since sources lose theirs. With no cells the
        // piece must keep it.
        const bool merged = piece->GetComponent<MeshRenderer>() == nullptr;
        EXPECT_EQ(merged, rc.cells > 0) << rc.name;
    }
}

TEST(MeshCombineUtilityTest, BatchesMatchOnMaterialSubMeshAndBothShadowFlags)
{
    // The scene object below is created in this runtime, so the runtime has to exist first.
    engine::Runtime rt;
    engine::Material a, b;
    SceneObject* o = SceneObject::Create("R");
    auto& r = o->AddComponent<MeshRenderer>();
    std::vector<MeshCombineUtility::RenderBatchData> batches(3);
    batches[0].material = &a;
    batches[1].material = &b;
    batches[2].material = &b;
    // Differs from batch 1 in the sub-mesh index alone, so the two lookups for the second material
    // must return different batches.
    batches[2].submeshIndex = 1;
    EXPECT_EQ(MeshCombineUtility::GetExistingRenderBatch(batches, &b, r, 0), 1);
    EXPECT_EQ(MeshCombineUtility::GetExistingRenderBatch(batches, &b, r, 1), 2);
    r.SetReceiveShadows(false);
    // The batches still have the default flags that matched a moment ago. With receiving switched
    // off none fits, and -1 says so.
    EXPECT_EQ(MeshCombineUtility::GetExistingRenderBatch(batches, &b, r, 0), -1);
    // An empty list is allowed and gives the same -1.
    EXPECT_EQ(MeshCombineUtility::GetExistingRenderBatch({}, &a, r, 0), -1);
}

} // namespace
