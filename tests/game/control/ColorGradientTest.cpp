/*
 * Checks that a ColorGradient mixes the two keys around a position linearly, alpha included, and
 * holds the end colours outside them.
 */
#include <gtest/gtest.h>

#include "game/control/ColorGradient.h"

namespace
{

using engine::Color;
using game::ColorGradient;

TEST(ColorGradientTest, BlendsBetweenTheKeysAroundAPosition)
{
    const Color green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, red{1, 0, 0, 0.5f};
    // Keys out of order on purpose: the position decides, not the list order.
    const ColorGradient g{{{red, 0.1f}, {green, 0}, {yellow, 0.05f}}};
    struct Case
    {
        float time;
        Color expected;
    };
    // 0.075 lies halfway between yellow at 0.05 and red at 0.1, so green falls to 0.5 and alpha to
    // 0.75.
    const Case cases[] = {
        {-1, green}, {0, green},  {0.025f, {0.5f, 1, 0, 1}}, {0.05f, yellow}, {0.075f, {1, 0.5f, 0, 0.75f}},
        {0.1f, red}, {0.7f, red},
    };
    for (const Case& c : cases)
    {
        const Color got = g.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << "at " << c.time;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << "at " << c.time;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << "at " << c.time;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << "at " << c.time;
    }
    // Without keys the result is white.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Color::White());
    EXPECT_EQ((ColorGradient{{{red, 0.4f}}}.Evaluate(0)), red);
}

} // namespace
