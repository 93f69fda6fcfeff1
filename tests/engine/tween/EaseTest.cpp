/*
 * Compares EaseValue with reference formulas computed in double precision, one test per row of a
 * table that ties an enumerator to its formula. Two further tests need no formulas: one walks the
 * enum by number and checks both ends of every curve up to InOutBounce, the other checks that back
 * and elastic curves really leave the range 0 to 1. A new row in the table is enough to get a new
 * curve tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/Ease.h"

namespace
{

using engine::Ease;
using engine::EaseValue;

constexpr double k_Pi = 3.14159265358979323846;

// Reference curves written independently of the library (closed forms from the usual tables).
double OutBounceRef(double x)
{
    // n is d squared, so the first arc reaches exactly 1 at x = 1/d.
    const double n = 7.5625, d = 2.75;
    auto sq = [](double v) { return v * v; };
    if (x < 1 / d) return n * x * x;
    // Each later arc is centred between its two bounces and lifted so that it meets 1 at both. At
    // x = 2/d this one gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75 = 1.
    if (x < 2 / d) return n * sq(x - 1.5 / d) + 0.75;
    if (x < 2.5 / d) return n * sq(x - 2.25 / d) + 0.9375;
    return n * sq(x - 2.625 / d) + 0.984375;
}

struct EaseCase
{
    const char* name;
    Ease ease;
    std::function<double(double)> reference;
};

// The names become part of the test names, so they must be unique and free of blanks.
const EaseCase k_Cases[] = {
    {"Linear", Ease::Linear, [](double x) { return x; }},
    {"InQuad", Ease::InQuad, [](double x) { return x * x; }},
    {"OutQuad", Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {"InOutQuad", Ease::InOutQuad,
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {"OutCubic", Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {"InOutCubic", Ease::InOutCubic,
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {"OutQuart", Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {"InSine", Ease::InSine, [](double x) { return 1 - std::cos(x * k_Pi / 2); }},
    {"OutExpo", Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {"OutCirc", Ease::OutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {"OutBack", Ease::OutBack,
     [](double x)
     {
         const double c1 = 1.70158, c3 = c1 + 1;
         // At x = 0 this is 1 - 2.70158 + 1.70158 = 0, which is why c3 has to be c1 + 1.
         return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
     }},
    {"InBack", Ease::InBack,
     [](double x)
     {
         const double c1 = 1.70158, c3 = c1 + 1;
         return c3 * x * x * x - c1 * x * x;
     }},
    {"OutElastic", Ease::OutElastic,
     [](double x)
     {
         // The ends are pinned because the formula misses 1: at x = 1 it gives 1 + 0.5/1024, about
         // 1.0005, far outside the tolerance.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * (2 * k_Pi / 3)) + 1;
     }},
    {"InOutElastic", Ease::InOutElastic,
     [](double x)
     {
         const double c5 = (2 * k_Pi) / 4.5;
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {"OutBounce", Ease::OutBounce, OutBounceRef},
    {"InBounce", Ease::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {"InOutBounce", Ease::InOutBounce,
     [](double x)
     { return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2; }},
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase>
{
};

TEST_P(EaseCurveTest, MatchesReferenceCurve)
{
    const EaseCase& c = GetParam();
    // The points include 0.5, where the in-out curves switch halves. The tolerance leaves room for
    // float rounding in EaseValue and in the cast of t.
    for (double t : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0})
        EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(t)), c.reference(t), 2e-5)
            << c.name << " at t=" << t;
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurveTest, ::testing::ValuesIn(k_Cases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // This relies on the enumerators running from 0 without gaps and on InOutBounce being the
    // last; one added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f) << "ease " << i;
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRange)
{
    // Back curves overshoot past the end, elastic ones oscillate below the start: the point of them.
    float maxBack = 0, minElastic = 0;
    for (float t = 0; t <= 1; t += 0.01f)
    {
        maxBack = std::max(maxBack, EaseValue(Ease::OutBack, t));
        minElastic = std::min(minElastic, EaseValue(Ease::InOutElastic, t));
    }
    // OutBack peaks near 1.1 at about t = 0.58. A curve that stayed in range would leave maxBack
    // at 1 and minElastic at 0, failing both checks.
    EXPECT_GT(maxBack, 1.05f);
    EXPECT_LT(minElastic, -0.05f);
}

} // namespace
