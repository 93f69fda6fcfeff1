/*
 * Checks canvases placed in the world: their elements are laid out in canvas units, scaled to
 * world units and projected through the camera to pixels on a 1080 x 1920 screen. The fixture
 * builds one camera and one red badge, and the tests move the canvas and compare the result with
 * PixelsPerUnit(). Layout() or BuildDrawList() has to run after a move and before ScreenRect() is
 * read, because they refresh it.
 */
#include "UiTestSupport.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"

namespace
{

using namespace ui_test;

class WorldCanvasTest : public UiFixture
{
protected:
    WorldCanvasTest()
    {
        SceneObject* cam = SceneObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = &cam->AddComponent<Camera>(); // 60 degrees vertical, looking along +Z

        SceneObject* o = SceneObject::Create("Label Anchor");
        o->GetTransform().SetPosition({0, 0, 0});
        o->AddComponent<RectTransform>().SetSizeDelta({200, 100});
        canvas = &o->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
        canvas->SetWorldUnitsPerPixel(0.01f);
        image = &AddImage("Badge", *canvas, Fill(), Color::Red());
    }

    // Pixels per world unit at `distance` in front of the camera (1920 px high, 60 degrees).
    static float PixelsPerUnit(float distance)
    {
        // Half the screen height, 960 px, shows distance * tan(30 degrees) world units. At
        // distance 10 that is 5.77 units, so about 166.3 px per unit.
        return 960.0f / (distance * std::tan(30.0f * 3.14159265f / 180));
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    UiImage* image = nullptr;
};

TEST_F(WorldCanvasTest, AnElementProjectsWhereTheCameraPutsItsCorners)
{
    Ui().Layout();
    // 200 x 100 canvas units at 0.01 world units each: 2 x 1 world units around the anchor, 10 away.
    const float ppu = PixelsPerUnit(10);
    const Rect r = image->GetRectTransform()->ScreenRect();
    // The badge is 2 units wide and centred on the screen, so its left edge is one unit left of
    // 540, at about 373.7. Half a unit below 960 gives the bottom edge, about 876.9.
    EXPECT_NEAR(r.x, 540 - ppu, 0.05f);
    EXPECT_NEAR(r.y, 960 - 0.5f * ppu, 0.05f);
    EXPECT_NEAR(r.width, 2 * ppu, 0.05f);
    EXPECT_NEAR(r.height, ppu, 0.05f);

    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    ASSERT_EQ(batch.Quads().size(), 1u);
    const OverlayBatch::Quad& q = batch.Quads()[0];
    // The drawn quad must agree with the rectangle from layout; both have to use the same
    // projection.
    EXPECT_NEAR(q.corners[0].x, r.x, 0.05f);
    EXPECT_NEAR(q.corners[0].y, r.y, 0.05f);
    EXPECT_NEAR(q.corners[2].x, r.x + r.width, 0.05f);
    EXPECT_NEAR(q.corners[2].y, r.y + r.height, 0.05f);
    EXPECT_EQ(q.color, Color::Red());
}

TEST_F(WorldCanvasTest, ElementsShrinkWithDistanceAndVanishBehindTheCamera)
{
    // The camera stands at z = -10, so z = 10 is 20 away. One unit is then about 83.1 px, and the
    // shift of 1 in x moves the centre to about 623.1.
    canvas->GetTransform().SetPosition({1, 0, 10});
    Ui().Layout();
    const float ppu = PixelsPerUnit(20);
    const Rect r = image->GetRectTransform()->ScreenRect();
    EXPECT_NEAR(r.width, 2 * ppu, 0.05f) << "half the size at twice the distance";
    EXPECT_NEAR(r.Center().x, 540 + ppu, 0.05f);

    // Ten units behind the camera. Layout() is not called here: BuildDrawList() alone must also
    // bring the old screen rectangle down to width 0.
    canvas->GetTransform().SetPosition({0, 0, -20});
    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    EXPECT_TRUE(batch.Empty()) << "behind the camera nothing is drawn";
    EXPECT_EQ(image->GetRectTransform()->ScreenRect().width, 0);
}

TEST_F(WorldCanvasTest, WorldCanvasesAreNeverHitAndDrawBeforeScreenCanvases)
{
    Canvas& hud = MakeCanvas("Hud");
    // Kept to the 10 x 10 corner of the screen, far from the badge, so each hit test has one
    // possible element under it.
    UiImage& bar = AddImage("Bar", hud, At({0, 0}, {0, 0}, {10, 10}, {0, 0}), Color::Green());
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), nullptr) << "the world badge there catches nothing";
    EXPECT_EQ(Ui().HitTest({5, 5}), &bar);
    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    ASSERT_EQ(batch.Quads().size(), 2u);
    // Red first: the HUD comes later in the list and so ends up over world labels.
    EXPECT_EQ(batch.Quads()[0].color, Color::Red());
    EXPECT_EQ(batch.Quads()[1].color, Color::Green());
}

} // namespace
