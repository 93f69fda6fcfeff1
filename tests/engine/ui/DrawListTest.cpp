/*
 * Builds small canvases, turns them into an OverlayBatch and checks the order, colour and place of
 * the quads and text runs in it. Most tests call BuildDrawList directly and clear the shared batch
 * before building again, so that old items do not mix with new ones. The last test takes the way a
 * real frame takes, through RenderWorld. Expected positions are in pixels with y growing upwards,
 * after the canvas scale has been applied.
 */
#include "UiTestSupport.h"

#include <string>
#include <vector>

#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderFrame.h"

namespace
{

using namespace ui_test;
using E = PointerEvent;

class DrawListTest : public UiFixture
{
protected:
    // Colours of the quads in drawing order.
    static std::vector<Color> QuadColors(const OverlayBatch& b)
    {
        std::vector<Color> out;
        // Goes through the items and not the quad array, because the items hold the drawing order
        // across quads and texts; each one points to its quad by index.
        for (const auto& item : b.Items())
            if (!item.isText) out.push_back(b.Quads()[item.index].color);
        return out;
    }
    OverlayBatch batch;
};

TEST_F(DrawListTest, CanvasesDrawBySortingOrderThenHierarchyAndChildrenOverParents)
{
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1}, e{0, 1, 1, 1};
    // Made first but drawn last, because its sorting order of 5 comes before creation order. The
    // other two canvases share 0 and fall back to their order in the hierarchy.
    Canvas& popup = MakeCanvas("Popup", 5);
    Canvas& hud = MakeCanvas("Hud", 0);
    Canvas& hud2 = MakeCanvas("Hud Too", 0);
    UiImage& panel = AddImage("Panel", hud, Fill(), a);
    AddImage("Icon", panel, At({0.5f, 0.5f}, {0, 0}, {10, 10}), b);
    AddImage("Next", hud, At({0, 0}, {0, 0}, {10, 10}), c);
    AddImage("Dialog", popup, Fill(100), d);
    AddImage("Other", hud2, Fill(200), e);
    Ui().BuildDrawList(batch);
    // Icon comes before Next: the children of a panel are drawn before its next sibling.
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{a, b, c, e, d}));

    hud.GetTransform().SetParent(&hud2.GetTransform(), true); // now after "Hud Too" in the hierarchy
    batch.Clear();
    Ui().BuildDrawList(batch);
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{e, a, b, c, d}));
}

TEST_F(DrawListTest, StateTintsMultiplyIntoTheGraphicWithoutChangingIt)
{
    Canvas& canvas = MakeCanvas();
    const Color own{0.5f, 1, 1, 1};
    Button& button = AddButton("Play", canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}), own);
    button.SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    button.SetDisabledColor({1, 1, 1, 0.5f});
    Ui().BuildDrawList(batch);
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{own}));

    Frame(E::Down, {540, 960});
    batch.Clear();
    Ui().BuildDrawList(batch);
    // The tint is multiplied in lane by lane: 0.5 * 0.5 = 0.25 for red and 1 * 0.5 for green and
    // blue. The graphic's own colour must stay as it was, or repeated builds would darken it
    // further.
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{{0.25f, 0.5f, 0.5f, 1}})) << "held down";
    EXPECT_EQ(button.TargetGraphic()->GetColor(), own);

    // The button covers x 390 to 690 and y 885 to 1035, so this point lies outside it while the
    // pointer is still down.
    Frame(E::Move, {100, 100});
    batch.Clear();
    Ui().BuildDrawList(batch);
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{own})) << "dragged off";
    // Lets go of the pointer, so that the disabled tint is checked without a press still going on.
    Frame(E::Up, {100, 100});

    button.SetInteractable(false);
    batch.Clear();
    Ui().BuildDrawList(batch);
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{{0.5f, 1, 1, 0.5f}}));
    EXPECT_EQ(button.TargetGraphic()->GetColor(), own);
}

TEST_F(DrawListTest, OnlyActiveObjectsWithEnabledGraphicsDraw)
{
    Canvas& canvas = MakeCanvas();
    UiImage& group = AddImage("Group", canvas, Fill(), Color::Red());
    UiImage& child = AddImage("Child", group, Fill(10), Color::Green());
    // Disabling the component hides one graphic, while making the object inactive, as done below,
    // takes its whole subtree out.
    group.SetEnabled(false);
    Ui().BuildDrawList(batch);
    EXPECT_EQ(QuadColors(batch), (std::vector<Color>{Color::Green()}))
        << "a disabled parent graphic hides only itself";
    group.GetObject().SetActive(false);
    batch.Clear();
    Ui().BuildDrawList(batch);
    EXPECT_TRUE(batch.Empty()) << "an inactive parent hides its children";
    (void)child;
}

struct AlignCase
{
    TextAlignment alignment;
    Vector2 position; // pixels of the single line's anchor point
    float pivotX;
};

TEST_F(DrawListTest, LabelsSitInTheirRectangleByAlignmentScaledByTheCanvas)
{
    // Half the size the canvas is laid out for, so lengths, offsets and font sizes are halved on
    // the way to pixels.
    Screen::SetSize(540, 960); // scale 0.5
    Canvas& canvas = MakeCanvas();
    TextLabel& label = AddRect("Score", canvas, At({0, 0}, {100, 200}, {400, 200}, {0, 0}))
                           .GetObject()
                           .AddComponent<TextLabel>();
    label.SetText("Score 12");
    label.SetFontSize(50); // 25 px, a line 30 px high
    label.SetColor(Color::Yellow());
    // The rectangle in pixels: x 50..250, y 100..200.
    const AlignCase cases[] = {{TextAlignment::MiddleCenter, {150, 150}, 0.5f},
                               {TextAlignment::UpperLeft, {50, 185}, 0},
                               {TextAlignment::LowerRight, {250, 115}, 1}};
    // The x is the aligned edge or the centre, and the y is the middle of the line. At the top
    // that is 200 - 15 = 185, at the bottom 100 + 15 = 115, with half of the 30 px line height
    // taken off or added.
    for (const AlignCase& c : cases)
    {
        label.SetAlignment(c.alignment);
        batch.Clear();
        Ui().BuildDrawList(batch);
        ASSERT_EQ(batch.Texts().size(), 1u);
        const OverlayBatch::Text& t = batch.Texts()[0];
        EXPECT_EQ(batch.TextOf(t), "Score 12");
        EXPECT_EQ(t.position, c.position) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(t.pivot.x, c.pivotX);
        EXPECT_FLOAT_EQ(t.pixelSize, 25);
        EXPECT_EQ(t.color, Color::Yellow());
    }
}

TEST_F(DrawListTest, MultiLineLabelsDrawOneRunPerLineTopDown)
{
    Canvas& canvas = MakeCanvas();
    TextLabel& label =
        AddRect("Help", canvas, At({0.5f, 0.5f}, {0, 0}, {600, 300})).GetObject().AddComponent<TextLabel>();
    label.SetFontSize(40); // lines 48 px apart
    label.SetText("Fling them\ninto the train");
    Ui().BuildDrawList(batch);
    ASSERT_EQ(batch.Texts().size(), 2u);
    EXPECT_EQ(batch.TextOf(batch.Texts()[0]), "Fling them");
    EXPECT_EQ(batch.TextOf(batch.Texts()[1]), "into the train");
    // The two lines are centred as a block on y = 960, so each sits 24 px from it, with the first
    // line higher.
    EXPECT_EQ(batch.Texts()[0].position, Vector2(540, 984));
    EXPECT_EQ(batch.Texts()[1].position, Vector2(540, 936));
}

TEST_F(DrawListTest, TheRenderOverlayCarriesTheUiAfterAFrame)
{
    Canvas& canvas = MakeCanvas();
    AddImage("Bar", canvas, At({0, 0}, {0, 0}, {100, 50}, {0, 0}), Color::Green());
    Frame();
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 1080, 1920);
    ASSERT_NE(frame.overlay, nullptr);
    ASSERT_EQ(frame.overlay->Quads().size(), 1u);
    // The image starts at the origin, so this corner, the one opposite to it, equals the image's
    // size.
    EXPECT_EQ(frame.overlay->Quads()[0].corners[2], Vector2(100, 50));
    // A screenshot at another size lays the canvas out for that size.
    RenderWorld::Current().BuildFrame(frame, 540, 960);
    // Half the frame size gives a scale of 0.5 and a bar of 50 by 25, without another Frame call
    // in between.
    EXPECT_EQ(frame.overlay->Quads()[0].corners[2], Vector2(50, 25));
}

} // namespace
