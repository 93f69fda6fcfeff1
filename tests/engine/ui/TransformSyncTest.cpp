/*
 * Checks that a rectangle's anchored position and its Transform stay in step whichever of the two
 * is written. A Transform write is in world pixels and becomes a new anchored position; an
 * anchored write is in canvas units and moves the Transform. When both are written, the later one
 * counts, and Layout() must keep that result instead of restoring an older place. The same holds
 * across resizing, a change of parent and time spent inactive.
 */
#include "UiTestSupport.h"

namespace
{

using namespace ui_test;

struct TweenCase
{
    const char* name;
    int width, height;
    // Pixels per canvas unit, used to turn pixel offsets into anchored positions.
    float scale;
};

class TweenLikeMoveTest : public UiFixture, public ::testing::WithParamInterface<TweenCase>
{
};

// A tween writes the world x in pixels every frame, from 1400 to where the button was; the layout
// must take each write as the new anchored position and leave the Transform where it was put.
TEST_P(TweenLikeMoveTest, WorldWritesBecomeTheAnchoredPosition)
{
    const TweenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    Button& button = AddButton("Play", canvas, At({0.5f, 0.5f}, {0, 0}, {200, 100}));
    // This local hides the fixture's Runtime of the same name; Frame() still steps the runtime.
    RectTransform& rt = *button.GetComponent<RectTransform>();
    Frame();
    Transform& t = button.GetTransform();
    const float home = t.Position().x;
    EXPECT_NEAR(home, c.width * 0.5f, 0.01f);

    const int steps = 10;
    for (int i = 0; i <= steps; ++i)
    {
        // At scale 1 home is 540, so x goes from 1400 over 970 at step 5 to 540, and the anchored
        // x from 860 over 430 to 0. At scale 0.5 home is 270 and the first anchored x is (1400 -
        // 270) / 0.5 = 2260.
        const float x = 1400 + (home - 1400) * static_cast<float>(i) / steps;
        // y is written back unchanged, so the anchored y has to end at 0 as well.
        t.SetPosition({x, t.Position().y, 0});
        EXPECT_NEAR(rt.AnchoredPosition().x, (x - home) / c.scale, 0.01f)
            << "read before any layout, step " << i;
        Frame();
        EXPECT_NEAR(t.Position().x, x, 0.01f) << "the layout keeps the tweened place, step " << i;
        EXPECT_NEAR(rt.ScreenRect().Center().x, x, 0.01f) << "step " << i;
        EXPECT_NEAR(rt.AnchoredPosition().x, (x - home) / c.scale, 0.01f) << "step " << i;
    }
    EXPECT_NEAR(rt.AnchoredPosition().x, 0, 0.01f);
    EXPECT_NEAR(rt.AnchoredPosition().y, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TweenLikeMoveTest,
                         ::testing::Values(TweenCase{"Reference", 1080, 1920, 1},
                                           TweenCase{"Half", 540, 960, 0.5f},
                                           TweenCase{"Landscape", 1024, 768, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, AnchoredWritesMoveTheTransformAtOnce)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = AddRect("Box", canvas, At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    Ui().Layout();
    // The anchor is the screen centre (540, 960), so the pivot goes to (640, 910).
    rt.SetAnchoredPosition({100, -50});
    EXPECT_EQ(rt.GetTransform().Position(), Vector3(640, 910, 0)) << "no layout needed";
    Ui().Layout();
    EXPECT_EQ(rt.GetTransform().Position(), Vector3(640, 910, 0));
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(100, -50));

    // The last writer wins: a Transform move, then an anchored write.
    rt.GetTransform().SetPosition({10, 10, 0});
    // The move to (10, 10) has not been through a layout yet; it must not come back in the next
    // one.
    rt.SetAnchoredPosition({0, 0});
    Ui().Layout();
    EXPECT_EQ(rt.GetTransform().Position(), Vector3(540, 960, 0));
}

TEST_F(UiFixture, ResizingAfterATransformMoveKeepsTheMovedPivot)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = AddRect("Box", canvas, At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    Ui().Layout();
    rt.GetTransform().SetPosition({300, 400, 0});
    // Changed while the Transform move still waits for a layout, which has to take in both. The
    // pivot is the centre, so the smaller box stays centred on (300, 400).
    rt.SetSizeDelta({50, 20});
    Ui().Layout();
    EXPECT_EQ(rt.GetTransform().Position(), Vector3(300, 400, 0));
    EXPECT_EQ(rt.ScreenRect().Center(), Vector2(300, 400));
    EXPECT_EQ(rt.ScreenRect().Size(), Vector2(50, 20));
}

TEST_F(UiFixture, ReparentingUnderAnotherRectKeepsTheWorldPosition)
{
    Canvas& canvas = MakeCanvas();
    // Left spans x 0..540 and Right 540..1080, both over the full height, so their centres are x
    // 270 and 810.
    RectTransform& left = AddRect("Left", canvas, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& right = AddRect("Right", canvas, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& item = AddRect("Item", left, At({0.5f, 0.5f}, {0, 0}, {80, 80}));
    Ui().Layout();
    EXPECT_EQ(item.GetTransform().Position(), Vector3(270, 960, 0));

    // The true asks to keep the world position, so the anchored position has to change instead:
    // 270 - 810 = -540.
    item.GetTransform().SetParent(&right.GetTransform(), true);
    Ui().Layout();
    EXPECT_EQ(item.GetTransform().Position(), Vector3(270, 960, 0));
    EXPECT_EQ(item.ScreenRect().Center(), Vector2(270, 960));
    EXPECT_EQ(item.AnchoredPosition(), Vector2(-540, 0)) << "now measured from the right half's centre";
    // The item spans x 230..310 and y 920..1000, and Right's lower-left corner is (540, 0), so the
    // minimum is (230 - 540, 920).
    EXPECT_EQ(item.LocalRect().Min(), Vector2(-310, 920));

    // Moving the new parent carries the item along (its anchored position stays).
    right.SetAnchoredPosition({0, 100});
    Ui().Layout();
    EXPECT_EQ(item.ScreenRect().Center(), Vector2(270, 1060));
    EXPECT_EQ(item.AnchoredPosition(), Vector2(-540, 0));
}

TEST_F(UiFixture, PooledObjectsPlacedWhileInactiveKeepTheirPlace)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& pool = AddRect("Pool", canvas, Fill());
    // Hangs from the top-left corner, spanning x 0..400 and y 1720..1920, so its centre is (200,
    // 1820).
    RectTransform& hud = AddRect("Hud", canvas, At({0, 1}, {0, 0}, {400, 200}, {0, 1}));
    RectTransform& popup = AddRect("Popup", pool, At({0.5f, 0.5f}, {0, 0}, {60, 30}));
    Ui().Layout();
    popup.GetObject().SetActive(false);
    // No layout runs between the change of parent, the move and the activation. The Transform has
    // to win over the old anchored (0, 0), which would put the popup at the hud's centre.
    popup.GetTransform().SetParent(&hud.GetTransform(), true);
    popup.GetTransform().SetPosition({123, 1800, 0});
    popup.GetObject().SetActive(true);
    Frame();
    EXPECT_EQ(popup.ScreenRect().Center(), Vector2(123, 1800));
    EXPECT_EQ(popup.AnchoredPosition(), Vector2(123 - 200, 1800 - 1820)) << "from the hud's centre";
}

} // namespace
