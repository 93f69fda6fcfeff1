#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace
{

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct ViewCase
{
    Vector3 eye;
    Vector3 euler;
    Vector3 localPoint; // in the camera's own axes: +X right, +Y up, +Z ahead
};

class ViewMatrixTest : public ::testing::TestWithParam<ViewCase>
{
};

// Ahead of the camera is -Z in view space, its right stays +X and its up +Y (no mirroring).
TEST_P(ViewMatrixTest, MapsTheCameraAxesToViewSpace)
{
    const ViewCase c = GetParam();
    const Quaternion rot = Quaternion::Euler(c.euler);
    const Vector3 world = c.eye + rot * c.localPoint;
    const Vector3 view = Matrix4x4::View(c.eye, rot).MultiplyPoint3x4(world);
    ExpectNear(view, {c.localPoint.x, c.localPoint.y, -c.localPoint.z});
}

INSTANTIATE_TEST_SUITE_P(Poses, ViewMatrixTest,
                         ::testing::Values(ViewCase{{0, 0, 0}, {0, 0, 0}, {1, 2, 3}},
                                           ViewCase{{5, 10, -4}, {40, 0, 0}, {-2, 1, 8}},
                                           ViewCase{{-3, 2, 7}, {10, 120, 5}, {0.5f, -1, 4}}));

TEST(QuaternionTest, EulerRoundTripAndLookRotation)
{
    const Vector3 e{30, 60, 10};
    ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 1e-2f);
    const Vector3 dir = Vector3{1, -1, 2}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

// A matrix made of a move, a turn and a scale takes a point through the scale, then the turn, then
// the move, whatever the scale's signs and sizes on each axis.
TEST(MatrixTest, TrsScalesThenTurnsThenMoves)
{
    struct Case
    {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                          {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
                          {{-4, 0.5f, 9}, {30, -60, 15}, {1, 3, 0.25f}},
                          {{0, -2, 0}, {170, 10, -95}, {-1, 2, -0.5f}}};
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, -3, 5}};
    for (const Case& c : cases)
    {
        const Quaternion r = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.t, r, c.s);
        for (const Vector3& p : points)
            ExpectNear(m.MultiplyPoint3x4(p), c.t + r * Vector3::Scale(c.s, p));
        EXPECT_EQ(m.m[3], 0.0f);
        EXPECT_EQ(m.m[7], 0.0f);
        EXPECT_EQ(m.m[11], 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

// Turns about one axis take a shorter path than three-axis angles: each must still turn the right
// way about the right axis, and products and rotated vectors must agree with the turns' meaning.
struct OneAxisCase
{
    Vector3 euler;
    Vector3 axis;
    float degrees;
    Vector3 turned; // where +Z ends up
};

class OneAxisTurnTest : public ::testing::TestWithParam<OneAxisCase>
{
};

TEST_P(OneAxisTurnTest, MatchesTheTurnAboutThatAxis)
{
    const OneAxisCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_TRUE(q == Quaternion::AngleAxis(c.degrees, c.axis));
    ExpectNear(q * Vector3::Forward(), c.turned);
    ExpectNear((q * q.Inverse()) * Vector3{1, 2, 3}, {1, 2, 3});
    ExpectNear((q * q) * Vector3::Forward(), q * (q * Vector3::Forward()));
    const Quaternion mixed = Quaternion::Euler(c.euler + Vector3{1e-3f, 0, 0});
    ExpectNear(mixed * Vector3::Forward(), c.turned, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Axes, OneAxisTurnTest,
                         ::testing::Values(OneAxisCase{{90, 0, 0}, {1, 0, 0}, 90, {0, -1, 0}},
                                           OneAxisCase{{-30, 0, 0}, {1, 0, 0}, -30, {0, 0.5f, 0.8660254f}},
                                           OneAxisCase{{0, 90, 0}, {0, 1, 0}, 90, {1, 0, 0}},
                                           OneAxisCase{{0, 180, 0}, {0, 1, 0}, 180, {0, 0, -1}},
                                           OneAxisCase{{0, 0, 45}, {0, 0, 1}, 45, {0, 0, 1}},
                                           OneAxisCase{{0, 0, 0}, {0, 1, 0}, 0, {0, 0, 1}}));

} // namespace
