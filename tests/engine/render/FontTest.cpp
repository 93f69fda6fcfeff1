/*
 * Checks text measuring and rasterising with the default font, the behaviour of a font whose file
 * is missing, and the pixel access of the Image that glyphs are drawn into. Measure and Rasterize
 * are tested as a pair: the image must come out exactly as large as the measured size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace
{

using namespace engine;

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so a machine without the
        // font reports skipped tests, not failures.
        if (!font.IsValid()) GTEST_SKIP() << "the default font is missing: " << font.Error();
    }
    Font& font = Font::Default();
};

TEST_F(FontTest, MeasuresGrowWithTextSizeAndLines)
{
    const Vector2 one = font.Measure("W", 20), two = font.Measure("WW", 20), big = font.Measure("WW", 40);
    EXPECT_GT(one.x, 5.0f);
    // Sizes are compared within a few pixels, as advances and line heights need not scale exactly.
    EXPECT_NEAR(two.x, 2 * one.x, 2.0f);
    EXPECT_NEAR(big.x, 2 * two.x, 3.0f);
    EXPECT_NEAR(big.y, 2 * two.y, 3.0f);
    const Vector2 lines = font.Measure("WW\nW", 20);
    EXPECT_EQ(lines.x, two.x) << "the widest line";
    EXPECT_GT(lines.y, 1.8f * two.y);
    EXPECT_TRUE(font.Measure("", 20) == Vector2(0, 0));
}

TEST_F(FontTest, RasterisesWhiteGlyphsWithCoverageInAlpha)
{
    Image img;
    ASSERT_TRUE(font.Rasterize("Hi\nthere", 24, img));
    const Vector2 size = font.Measure("Hi\nthere", 24);
    EXPECT_EQ(img.Width(), static_cast<int>(size.x));
    EXPECT_EQ(img.Height(), static_cast<int>(size.y));
    int opaque = 0, clear = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            const Color c = img.GetPixel(x, y);
            if (c.a > 0.9f)
            {
                ++opaque;
                // Glyph pixels are pure white and the shape lives in alpha, so a text colour can
                // be applied by multiplying.
                EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 1);
            }
            if (c.a == 0) ++clear;
        }
    EXPECT_GT(opaque, 30);
    EXPECT_GT(clear, opaque) << "glyphs cover less than their box";
    // Empty text has no pixels, and Rasterize says so by returning false.
    EXPECT_FALSE(font.Rasterize("", 24, img));
}

TEST(FontFileTest, AMissingFileIsReportedNotFatal)
{
    Font missing("/nonexistent/none.ttf");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_NE(missing.Error().find("/nonexistent/none.ttf"), std::string::npos) << missing.Error();
    EXPECT_TRUE(missing.Measure("x", 12) == Vector2(0, 0));
    Image img;
    EXPECT_FALSE(missing.Rasterize("x", 12, img));
}

TEST(ImageTest, PixelsRoundTripAndFlip)
{
    Image img(2, 3, Color::Black());
    img.SetPixel(1, 0, Color::Red());
    img.SetPixel(0, 2, {0, 0, 1, 0.5f});
    img.SetPixel(5, 5, Color::Green()); // outside: ignored
    EXPECT_TRUE(img.GetPixel(1, 0) == Color::Red());
    // Channels are stored as bytes: 0.5 * 255 = 127.5 is rounded to 128, so 0.5 does not come back
    // exactly.
    EXPECT_NEAR(img.GetPixel(0, 2).a, 128 / 255.0f, 1e-6f);
    // With three rows, row 0 and row 2 change places and row 1 stays where it is.
    img.FlipVertically();
    EXPECT_TRUE(img.GetPixel(1, 2) == Color::Red());
    EXPECT_TRUE(img.GetPixel(0, 0).b == 1.0f);
    EXPECT_TRUE(img.GetPixel(1, 1) == Color::Black());
    // Reading outside the image yields the clear colour, the counterpart of the ignored write
    // above.
    EXPECT_TRUE(img.GetPixel(-1, 0) == Color::Clear());
}

} // namespace
