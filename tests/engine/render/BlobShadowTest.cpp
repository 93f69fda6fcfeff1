/*
 * Checks blob shadows at two levels: the fade and shrink formulas as plain functions of height,
 * and the flat effect geometry that a built frame holds for a caster. The scene tests place a
 * camera and a caster, build a frame and measure its vertices. They share one frame that is
 * refilled by a new Build, so a reference kept from an earlier call shows the newest contents.
 */
#include "RenderTestSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/render/BlobShadow.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"

namespace
{

using namespace engine;

class BlobShadowTest : public render_test::RenderFixture
{
protected:
    BlobShadow& AddShadow(const Vector3& position, float radiusX, float radiusZ)
    {
        SceneObject* o = SceneObject::Create("Caster");
        o->GetTransform().SetPosition(position);
        auto& s = o->AddComponent<BlobShadow>();
        s.SetRadii(radiusX, radiusZ);
        // Fixed at 10 so the expected numbers of the scene tests follow the same curve as the
        // table below.
        s.SetFadeHeight(10);
        return s;
    }
    RenderFrame& Build()
    {
        RenderWorld::Current().BuildFrame(frame, 64, 64);
        return frame;
    }
    // Largest distance of a shadow vertex from `centre` along x and along z.
    static Vector3 Reach(const RenderFrame& f, const Vector3& centre)
    {
        // Only x and z are measured; y of the result carries no meaning.
        Vector3 r;
        for (const auto& v : f.effectVertices)
        {
            r.x = std::max(r.x, std::fabs(v.position.x - centre.x));
            r.z = std::max(r.z, std::fabs(v.position.z - centre.z));
        }
        return r;
    }
    RenderFrame frame;
};

struct HeightCase
{
    float height;
    float alpha;
    float scale;
};

TEST(BlobShadowFade, FadesAndShrinksWithHeightAndHidesBelowTheFloor)
{
    // With a fade height of 10, height 5 gives alpha 1 - 5/10 = 0.5 and a scale half way between 1
    // and 0.4, so 0.7. Above 10 both hold their end values. Slightly below the floor (-0.2) still
    // counts as touching it, while at -2 alpha alone hides the shadow.
    const HeightCase cases[] = {
        {0, 1, 1}, {5, 0.5f, 0.7f}, {10, 0, 0.4f}, {25, 0, 0.4f}, {-0.2f, 1, 1}, {-2, 0, 1},
    };
    for (const HeightCase& c : cases)
    {
        EXPECT_NEAR(BlobShadow::AlphaAt(c.height, 10), c.alpha, 1e-5f) << c.height;
        EXPECT_NEAR(BlobShadow::ScaleAt(c.height, 10), c.scale, 1e-5f) << c.height;
    }
    EXPECT_EQ(BlobShadow::AlphaAt(1, 0), 0) << "a zero fade height never divides by zero";
}

TEST_F(BlobShadowTest, LiesFlatOnTheGroundUnderItsObjectAndFollowsItsHeading)
{
    AddCamera({0, 10, -10}, {45, 0, 0});
    BlobShadow& s = AddShadow({3, 0, 2}, 2, 0.5f);
    const RenderFrame& f = Build();
    ASSERT_FALSE(f.effectIndices.empty());
    for (const auto& v : f.effectVertices)
        EXPECT_NEAR(v.position.y, 0.03f, 1e-4f);
    EXPECT_NEAR(f.effectVertices.front().color.a, 0.35f, 1e-4f) << "darkest at the middle";
    Vector3 reach = Reach(f, {3, 0, 2});
    EXPECT_NEAR(reach.x, 2, 1e-3f);
    EXPECT_NEAR(reach.z, 0.5f, 1e-3f);

    // Turned a quarter about Y the long side runs along z.
    s.GetTransform().SetEulerAngles({0, 90, 0});
    // Build refills the same frame, so the vertices of the first heading are gone and cannot widen
    // the reach.
    reach = Reach(Build(), {3, 0, 2});
    EXPECT_NEAR(reach.x, 0.5f, 1e-3f);
    EXPECT_NEAR(reach.z, 2, 1e-3f);
}

TEST_F(BlobShadowTest, HighUpItIsSmallerAndPaleThenGone)
{
    AddCamera({0, 10, -10}, {45, 0, 0});
    BlobShadow& s = AddShadow({0, 5, 0}, 1, 1);
    const RenderFrame& f = Build();
    ASSERT_FALSE(f.effectIndices.empty());
    // Height 5 of 10 halves the middle alpha of 0.35 to 0.175 and shrinks the radius of 1 to 0.7.
    EXPECT_NEAR(f.effectVertices.front().color.a, 0.35f * 0.5f, 1e-4f);
    EXPECT_NEAR(Reach(f, {}).x, 0.7f, 1e-3f);
    // Height 12 is past the fade height, and a shadow with alpha 0 must add no geometry at all
    // instead of invisible triangles.
    s.GetTransform().SetPosition({0, 12, 0});
    EXPECT_TRUE(Build().effectIndices.empty());
}

} // namespace
