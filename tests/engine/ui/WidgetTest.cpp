/*
 * Drives the toggle, slider and image widgets and checks what comes out: values, change callbacks
 * and the quads that BuildDrawList() writes into an OverlayBatch. The control tests inject pointer
 * frames in screen pixels, so the rectangle a test builds decides where its pointer must land. The
 * image tests set properties, build one draw list into a fresh batch and compare corner 0
 * (minimum) and corner 2 (maximum), usually along with their texture coordinates. Steps inside a
 * test build on each other, since a callback is expected only when a value differs from the one
 * left by the step before.
 */
#include "UiTestSupport.h"

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/Sprite.h"

namespace
{

using namespace ui_test;
using E = PointerEvent;

class WidgetTest : public UiFixture
{
protected:
    WidgetTest() { canvas = &MakeCanvas(); }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ToggleReportsOnlyChangesAndShowsItsGraphicWhileOn)
{
    // Centred and 200 x 200, so it covers the point (540, 960) that the pointer presses further
    // down.
    UiImage& back = AddImage("Music", *canvas, At({0.5f, 0.5f}, {0, 0}, {200, 200}));
    Toggle& toggle = back.GetObject().AddComponent<Toggle>();
    UiImage& check = AddImage("Check", back, Fill(20));
    toggle.SetTargetGraphic(&back);
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    toggle.onValueChanged.Add(nullptr, [&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check.Enabled()) << "off: the check mark is hidden";

    toggle.SetIsOn(true);
    // Repeats the current value on purpose: the list compared below holds a single true, so this
    // call must stay silent.
    toggle.SetIsOn(true);
    EXPECT_TRUE(check.Enabled());
    // Switches off silently. The SetIsOn(false) that follows is then no change either, which is
    // why no false shows up in the list.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.IsOn());
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true}));

    // A click by the pointer flips it (the hidden check mark does not catch the press).
    Frame(E::Down, {540, 960});
    // The toggle was off before this press and release, so the click adds a second true to the
    // list.
    Frame(E::Up, {540, 960});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    toggle.SetInteractable(false);
    // A click on a toggle that is not interactable is ignored; had it flipped, IsOn() would now be
    // false.
    toggle.Click();
    EXPECT_TRUE(toggle.IsOn());
}

// One step in a running sequence: whether a row fires depends on the value the row before it left
// behind.
struct SliderCase
{
    float set;
    float expected;
    bool fires;
};

TEST_F(WidgetTest, SliderClampsAndReportsOnlyChanges)
{
    UiImage& track = AddImage("Volume", *canvas, At({0.5f, 0.5f}, {0, 0}, {1000, 60}));
    Slider& slider = track.GetObject().AddComponent<Slider>();
    RectTransform& fill = AddRect("Fill", track, Fill());
    // Anchored to the left edge over the full height of the track. The slider moves the handle
    // through its anchor x, while the width of 40 comes from the size delta.
    RectTransform& handle = AddRect("Handle", track, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}});
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    // The range 2..10 spans 8, so a value v sits at (v - 2) / 8 of the track: 4 gives 0.25, 6
    // gives 0.5 and 10 gives 1.
    slider.SetMinValue(2);
    slider.SetMaxValue(10);
    std::vector<float> changes;
    slider.onValueChanged.Add(nullptr, [&](float v) { changes.push_back(v); });

    // The order matters. -5 clamps to 2, where the slider already stands, so nothing fires; 25
    // clamps to 10 and fires, and the 10 after it is no change.
    const SliderCase cases[] = {{-5, 2, false}, {4, 4, true},    {4, 4, false},
                                {25, 10, true}, {10, 10, false}, {6, 6, true}};
    for (const SliderCase& c : cases)
    {
        // Taken before the call so that each row is judged by its own callback and not by those of
        // earlier rows.
        const std::size_t before = changes.size();
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << "set " << c.set;
        EXPECT_EQ(changes.size() > before, c.fires) << "set " << c.set;
        EXPECT_FLOAT_EQ(fill.AnchorMax().x, (c.expected - 2) / 8) << "the fill follows, set " << c.set;
        EXPECT_FLOAT_EQ(handle.AnchorMin().x, (c.expected - 2) / 8);
    }
    slider.SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    // The three reports came from 4, 10 and 6; the silent 3 added none.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(WidgetTest, DraggingASliderSetsItsValueFromThePointer)
{
    UiImage& track = AddImage("Volume", *canvas, At({0.5f, 0.5f}, {0, 0}, {1000, 60}));
    Slider& slider = track.GetObject().AddComponent<Slider>();
    Frame(E::Down, {40 + 250, 960}); // the track spans x 40..1040
    // 250 of the track's 1000 pixels, in the default range 0..1. The press alone sets the value,
    // before any move.
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    Frame(E::Move, {40 + 600, 2000});
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f) << "off the track the drag goes on";
    Frame(E::Move, {1500, 960});
    // x = 1500 lies past the right end at 1040, so the value stops at the maximum.
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    Frame(E::Up, {1500, 960});
    // x = 40 is the left end and would give 0 if the drag were still running.
    Frame(E::Move, {40, 960});
    EXPECT_FLOAT_EQ(slider.Value(), 1) << "after the release moves change nothing";
}

// One fill setting and the quad it must produce. A rect of width 0 means that no quad is expected,
// and the texture coordinates are then not looked at.
struct FillCase
{
    const char* name;
    FillMethod method;
    // The end the fill starts from: 0 is left or bottom, 1 is right or top.
    int origin;
    float amount;
    Rect rect; // pixels of the drawn quad
    Vector2 uvMin, uvMax;
};

class FillTest : public UiFixture, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(FillTest, TheFilledPartAndItsTextureCoordinates)
{
    const FillCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    // Anchor and pivot are both at the bottom-left, so the unfilled bar covers exactly x 100..500
    // and y 200..300.
    UiImage& bar = AddImage("Bar", canvas, At({0, 0}, {100, 200}, {400, 100}, {0, 0}));
    Sprite sprite;
    bar.SetSprite(&sprite);
    bar.SetImageType(ImageType::Filled);
    bar.SetFillMethod(c.method);
    bar.SetFillOrigin(c.origin);
    bar.SetFillAmount(c.amount);
    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    // Leaves before Quads()[0] is read, which would be out of range for an empty batch.
    if (c.rect.width == 0)
    {
        EXPECT_TRUE(batch.Empty());
        return;
    }
    ASSERT_EQ(batch.Quads().size(), 1u);
    const OverlayBatch::Quad& q = batch.Quads()[0];
    EXPECT_EQ(q.corners[0], c.rect.Min());
    EXPECT_EQ(q.corners[2], c.rect.Max());
    EXPECT_EQ(q.uvs[0], c.uvMin);
    EXPECT_EQ(q.uvs[2], c.uvMax);
    EXPECT_EQ(q.texture, sprite.GetTexture());
}

// The texture is cut along with the quad, not squeezed into it. RightQuarter: 0.25 of 400 is 100
// pixels, starting at 100 + 300 = 400, with u from 0.75 to 1. TopHalf starts at 200 + 50 = 250
// with v from 0.5. Amounts of 1.5 and -0.2 act as 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"LeftQuarter", FillMethod::Horizontal, 0, 0.25f, {100, 200, 100, 100}, {0, 0}, {0.25f, 1}},
        FillCase{"RightQuarter", FillMethod::Horizontal, 1, 0.25f, {400, 200, 100, 100}, {0.75f, 0}, {1, 1}},
        FillCase{"BottomHalf", FillMethod::Vertical, 0, 0.5f, {100, 200, 400, 50}, {0, 0}, {1, 0.5f}},
        FillCase{"TopHalf", FillMethod::Vertical, 1, 0.5f, {100, 250, 400, 50}, {0, 0.5f}, {1, 1}},
        FillCase{"OverFullIsFull", FillMethod::Horizontal, 0, 1.5f, {100, 200, 400, 100}, {0, 0}, {1, 1}},
        FillCase{"EmptyDrawsNothing", FillMethod::Horizontal, 0, -0.2f, {0, 0, 0, 0}, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, FillAmountIsClamped)
{
    UiImage& bar = AddImage("Bar", *canvas, Fill());
    bar.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1);
    bar.SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0);
    bar.SetFillAmount(0.4f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.4f);
}

TEST_F(WidgetTest, NativeSizeAndPreservedAspectFollowThePicture)
{
    Sprite sprite(Image(64, 32));
    EXPECT_EQ(sprite.NativeSize(), Vector2(64, 32));
    UiImage& icon = AddImage("Icon", *canvas, At({0, 0}, {0, 0}, {200, 200}, {0, 0}));
    icon.SetSprite(&sprite);
    // The picture is 2:1, so the width of 200 is the limit and the height becomes 100. The 100
    // left over is split into 50 below and 50 above.
    icon.SetPreserveAspect(true);
    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    ASSERT_EQ(batch.Quads().size(), 1u);
    EXPECT_EQ(batch.Quads()[0].corners[0], Vector2(0, 50)) << "200 x 100, centred in 200 x 200";
    EXPECT_EQ(batch.Quads()[0].corners[2], Vector2(200, 150));

    icon.SetNativeSize();
    EXPECT_EQ(icon.GetRectTransform()->SizeDelta(), Vector2(64, 32));
}

TEST_F(WidgetTest, SlicedImagesKeepTheirBorders)
{
    Sprite sprite(Image(30, 30));
    sprite.SetBorder({10, 10, 10, 10});
    UiImage& panel = AddImage("Panel", *canvas, At({0, 0}, {0, 0}, {200, 100}, {0, 0}));
    panel.SetSprite(&sprite);
    panel.SetImageType(ImageType::Sliced);
    OverlayBatch batch;
    Ui().BuildDrawList(batch);
    // Three columns by three rows. Quad 0 is the bottom-left corner and quad 4 the stretched
    // middle.
    ASSERT_EQ(batch.Quads().size(), 9u);
    const auto& corner = batch.Quads()[0];
    EXPECT_EQ(corner.corners[2], Vector2(10, 10)) << "the corner keeps its 10 pixels";
    EXPECT_NEAR(corner.uvs[2].x, 1.0f / 3, 1e-5f);
    const auto& middle = batch.Quads()[4];
    EXPECT_EQ(middle.corners[0], Vector2(10, 10));
    // The borders come off the panel size: 200 - 10 = 190 and 100 - 10 = 90. In the 30-pixel
    // picture the same borders lie at 10 / 30 and 20 / 30, hence the thirds in the texture
    // coordinates.
    EXPECT_EQ(middle.corners[2], Vector2(190, 90));
    EXPECT_NEAR(middle.uvs[2].y, 2.0f / 3, 1e-5f);
}

} // namespace
