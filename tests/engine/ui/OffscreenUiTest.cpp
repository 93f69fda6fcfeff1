/*
 * Renders a canvas with a button and a label into a small offscreen picture and checks pixel
 * colours where the layout should have put them. The test is skipped where no offscreen OpenGL is
 * available.
 */
#include "UiTestSupport.h"

#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace
{

using namespace ui_test;

TEST_F(UiFixture, AButtonAndALabelAppearWhereTheLayoutPutsThem)
{
    std::string why;
    if (!OffscreenRenderingAvailable(why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
    Canvas& canvas = MakeCanvas();
    // At 108 x 192 the canvas scale is 0.1: the button is 40 x 20 pixels in the lower half.
    AddButton("Play", canvas, At({0.5f, 0.25f}, {0, 0}, {400, 200}), Color::Green());
    TextLabel& title = AddRect("Title", canvas, At({0.5f, 0.75f}, {0, 0}, {1000, 400}))
                           .GetObject()
                           .AddComponent<TextLabel>();
    title.SetText("MM");
    title.SetFontSize(300);
    title.SetColor(Color::White());
    // This frame runs at the fixture's 1080 x 1920; the picture below is asked for at a tenth of
    // that each way.
    Frame();

    Image img;
    std::string error;
    ASSERT_TRUE(RenderSceneToImage(108, 192, img, error)) << error;
    // Turns a y that grows upwards into an image row: y 48 reads row 143.
    auto at = [&](int x, int y) { return img.GetPixel(x, 191 - y); }; // image rows from the top
    const Color button = at(54, 48);
    EXPECT_GT(button.g, 0.9f);
    EXPECT_LT(button.r, 0.1f);
    // The button is centred at (54, 48) and spans x 34..74, so x 29 is 5 pixels outside it.
    const Color outside = at(54 - 25, 48);
    EXPECT_LT(outside.g, 0.5f) << "left of the button";

    int lit = 0, stray = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 108; ++x)
        {
            const Color c = at(x, y);
            if (c.r < 0.6f || c.b < 0.6f) continue; // only the text is white
            // The title is 100 x 40 pixels around (54, 144), which gives these limits.
            const bool inTitle = x >= 4 && x <= 104 && y >= 124 && y <= 164;
            (inTitle ? lit : stray)++;
        }
    EXPECT_GT(lit, 30) << "the label shows";
    EXPECT_EQ(stray, 0) << "and only in its rectangle";
}

} // namespace
