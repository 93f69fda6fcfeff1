/*
 * Checks that anchors, pivots and sizes in canvas units turn into the right pixel rectangles, and
 * that hit tests follow those rectangles. The tests build a small hierarchy, call Ui().Layout()
 * and compare ScreenRect() with values worked out by hand, with y growing upwards from the
 * lower-left corner of the window. Layout has to run again after a change of window size, active
 * state or sorting before the results are read. Two plain tests cover the Rect and Screen values
 * that the layout builds on.
 */
#include "UiTestSupport.h"

#include <ostream>

#include "engine/math/Rect.h"

namespace
{

using namespace ui_test;

::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f)
{
    // Each component is compared by itself, so the tolerance is an absolute limit in the unit of
    // the rectangles, not a distance between them.
    const float d[4] = {actual.x - expected.x, actual.y - expected.y, actual.width - expected.width,
                        actual.height - expected.height};
    for (float v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure()
                   << "got {" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
                   << "}, expected {" << expected.x << ", " << expected.y << ", " << expected.width << ", "
                   << expected.height << "}";
    return ::testing::AssertionSuccess();
}

TEST(RectTest, EdgesCornersAndCentre)
{
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.Min(), Vector2(10, 20));
    EXPECT_EQ(r.Max(), Vector2(40, 60));
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains({10, 20})) << "edges count as inside";
    EXPECT_TRUE(r.Contains({40, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE(r.Contains({20, 60.1f}));
}

TEST(ScreenTest, SafeAreaIsTheWholeWindowUntilSetAndResetBySetSize)
{
    Screen::SetSize(800, 600);
    EXPECT_TRUE(RectNear(Screen::SafeArea(), {0, 0, 800, 600}));
    Screen::SetSafeArea({0, 40, 800, 520});
    EXPECT_TRUE(RectNear(Screen::SafeArea(), {0, 40, 800, 520}));
    // A new size drops the safe area set before; keeping {0, 40, 800, 520} would describe a window
    // that no longer exists.
    Screen::SetSize(1080, 1920);
    EXPECT_TRUE(RectNear(Screen::SafeArea(), {0, 0, 1080, 1920}));
    // Screen keeps its size between tests, and without UiFixture there is no destructor here to
    // put the default back.
    Screen::SetSize(Screen::k_DefaultWidth, Screen::k_DefaultHeight);
}

// Expected pixel rectangles of a nested layout at one window size.
struct LayoutCase
{
    const char* name;
    int width, height;
    // Pixels per canvas unit.
    float scale;
    // In pixels; the anchors and sizes in the test body are in canvas units.
    Rect header, button, corner;
};

class NestedLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

// Canvas > Panel (stretched, 40 in) > Header (top strip, 10 down, 20 narrower, 200 high, pivot top)
//                                     > Button (right middle point anchor, pivot right, 30 in, 160 x 120)
//        > Corner (bottom-left point anchor, pivot bottom-left, at (20, 30), 50 x 60).
TEST_P(NestedLayoutTest, RectanglesPivotsAndHitsFollowTheAnchors)
{
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    UiImage& panel = AddImage("Panel", canvas, Fill(40), Color::Black());
    // At 1080 x 1920 the panel spans x 40..1040 and y 40..1880. The header is 1000 - 20 = 980
    // wide, centred at 540, so x is 50; its top is 1880 - 10 = 1870, so y is 1670.
    UiImage& header = AddImage("Header", panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 200}});
    header.SetRaycastTarget(false);
    // With the pivot on the right edge, that edge sits 30 units inside the header: 1030 - 30 =
    // 1000 at scale 1, so x is 840. The middle is at 1770, so y is 1710.
    Button& button = AddButton("Button", header, At({1, 0.5f}, {-30, 0}, {160, 120}, {1, 0.5f}));
    RectTransform& corner = AddRect("Corner", canvas, At({0, 0}, {20, 30}, {50, 60}, {0, 0}));
    Ui().Layout();

    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
    EXPECT_TRUE(RectNear(header.GetRectTransform()->ScreenRect(), c.header));
    const RectTransform& brt = *button.GetComponent<RectTransform>();
    EXPECT_TRUE(RectNear(brt.ScreenRect(), c.button));
    EXPECT_TRUE(RectNear(corner.ScreenRect(), c.corner));

    // The Transform sits on the pivot, in pixels.
    const Vector3 pivot = button.GetTransform().Position();
    // The button's pivot is (1, 0.5), the middle of its right edge.
    EXPECT_NEAR(pivot.x, c.button.x + c.button.width, 0.01f);
    EXPECT_NEAR(pivot.y, c.button.y + c.button.height * 0.5f, 0.01f);
    EXPECT_NEAR(corner.GetTransform().Position().x, c.corner.x, 0.01f);

    // LocalRect is in canvas units from the parent's lower-left corner.
    const Rect local = brt.LocalRect();
    const Rect hc = header.GetRectTransform()->CanvasRect();
    // At scale 1 this is {840 - 50, 1710 - 1670, 160, 120} = {790, 40, 160, 120}. The size stays
    // 160 x 120 at every scale because canvas units do not shrink with the window.
    EXPECT_TRUE(RectNear(local, {brt.CanvasRect().x - hc.x, brt.CanvasRect().y - hc.y, 160, 120}));
    EXPECT_EQ(brt.GetCanvas(), &canvas);

    // Hits: the button over the panel; the header lets the pointer through; nothing outside.
    EXPECT_EQ(Ui().HitTest(c.button.Center()), button.TargetGraphic());
    // This point is in the header but left of the button. The header is no raycast target, so the
    // panel behind it is hit.
    EXPECT_EQ(Ui().HitTest({c.header.x + 5, c.header.y + 5}), &panel);
    // The panel starts 40 units in, which is 16 pixels at the smallest scale, and Corner has no
    // graphic to hit.
    EXPECT_EQ(Ui().HitTest({1, 1}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NestedLayoutTest,
    ::testing::Values(
        LayoutCase{"Half", 540, 960, 0.5f, {25, 835, 490, 100}, {420, 855, 80, 60}, {10, 15, 25, 30}},
        LayoutCase{"Reference", 1080, 1920, 1, {50, 1670, 980, 200}, {840, 1710, 160, 120}, {20, 30, 50, 60}},
        // Landscape: the height limits the scale, the canvas gets wider (2560 units).
        LayoutCase{"Landscape", 1024, 768, 0.4f, {20, 668, 984, 80}, {928, 684, 64, 48}, {8, 12, 20, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ResizingTheWindowKeepsChildrenOnTheirAnchors)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = AddRect("Panel", canvas, Fill(0));
    RectTransform& badge = AddRect("Badge", panel, At({1, 1}, {-10, -10}, {40, 40}, {1, 1}));
    Ui().Layout();
    // The right edge is at 1080 - 10 and the badge is 40 wide, so x is 1030; in the same way y is
    // 1920 - 10 - 40 = 1870.
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {1030, 1870, 40, 40}));
    Screen::SetSize(540, 960);
    Ui().Layout();
    // At scale 0.5 the inset is 5 pixels and the size 20, so x is 540 - 5 - 20 = 515.
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {515, 935, 20, 20}));
    EXPECT_EQ(badge.AnchoredPosition(), Vector2(-10, -10)) << "a parent that moved is no Transform move";
    Screen::SetSize(1024, 768);
    Ui().Layout();
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {1024 - 4 - 16, 768 - 4 - 16, 16, 16}));
}

TEST_F(UiFixture, InactiveObjectsAreNeitherLaidOutNorHit)
{
    Canvas& canvas = MakeCanvas();
    UiImage& back = AddImage("Back", canvas, Fill());
    UiImage& front = AddImage("Front", canvas, At({0.5f, 0.5f}, {0, 0}, {200, 200}));
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), &front);
    front.GetObject().SetActive(false);
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), &back);
    front.GetObject().SetActive(true);
    // The object is active again here, so only the disabled component keeps the image from being
    // hit.
    front.SetEnabled(false);
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), &back) << "a disabled graphic catches nothing";
    canvas.SetEnabled(false);
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), nullptr);
}

TEST_F(UiFixture, HigherSortingOrderIsHitFirstThenLaterInHierarchy)
{
    Canvas& top = MakeCanvas("Top", 10);
    Canvas& bottom = MakeCanvas("Bottom", 0);
    UiImage& onTop = AddImage("OnTop", top, At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    UiImage& under = AddImage("Under", bottom, Fill());
    // Later and Under both contain (50, 50) on the same canvas, so the later sibling wins. (300,
    // 300) is outside Later and outside OnTop, which spans 490..590 by 910..1010, and so falls to
    // Under.
    UiImage& later = AddImage("Later", bottom, At({0, 0}, {0, 0}, {100, 100}, {0, 0}));
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), &onTop);
    EXPECT_EQ(Ui().HitTest({50, 50}), &later);
    EXPECT_EQ(Ui().HitTest({300, 300}), &under);
    // Now below the other canvas at 0, whose full-size image takes the centre.
    top.SetSortingOrder(-1);
    Ui().Layout();
    EXPECT_EQ(Ui().HitTest({540, 960}), &under);
}

} // namespace
