/*
 * Checks box overlap, building from corners and growing, with touching counted as inside: a shared
 * face, edge or corner is an intersection.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"

namespace
{

using engine::Bounds;
using engine::Vector3;

struct IntersectCase
{
    const char* name;
    Bounds other;
    bool intersects;
};

TEST(BoundsTest, BoxesThatTouchIntersectAndBoxesApartDoNot)
{
    // Spans -1 to 1 on each axis. A box of size 2 centred at x = 2 starts at 1 and touches it; one
    // centred at z = 2.01 starts at 1.01 and misses.
    const Bounds unit = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    const IntersectCase cases[] = {
        {"overlapping", Bounds::FromCenterSize({1, 1, 1}, {2, 2, 2}), true},
        {"touching a face", Bounds::FromCenterSize({2, 0, 0}, {2, 2, 2}), true},
        {"touching an edge", Bounds::FromCenterSize({2, 2, 0}, {2, 2, 2}), true},
        {"a point on a corner", Bounds::FromCenterSize({1, 1, 1}, {0, 0, 0}), true},
        {"inside", Bounds::FromCenterSize({0.2f, 0, 0}, {0.1f, 0.1f, 0.1f}), true},
        {"just apart along z", Bounds::FromCenterSize({0, 0, 2.01f}, {2, 2, 2}), false},
        {"apart along y only", Bounds::FromCenterSize({0, -5, 0}, {2, 2, 2}), false},
    };
    for (const IntersectCase& c : cases)
    {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects) << c.name;
        // The answer may not depend on which box asks.
        EXPECT_EQ(c.other.Intersects(unit), c.intersects) << c.name << " (the other way)";
    }
}

TEST(BoundsTest, CornersGivenEitherWayRoundAndGrowingToTakeInPoints)
{
    // Each axis has its larger value first; the corners must be sorted.
    Bounds b = Bounds::FromMinMax({2, 3, 4}, {-2, -1, 0});
    EXPECT_TRUE(b.Min() == Vector3(-2, -1, 0));
    EXPECT_TRUE(b.Max() == Vector3(2, 3, 4));
    EXPECT_TRUE(b.center == Vector3(0, 1, 2));
    // Only the upper x grows, from 2 to 5.
    b.Encapsulate({5, 0, 0});
    EXPECT_TRUE(b.Max() == Vector3(5, 3, 4));
    EXPECT_TRUE(b.Contains({5, 0, 0}));
    EXPECT_FALSE(b.Contains({5.1f, 0, 0}));
    EXPECT_TRUE(Bounds::FromCenterSize({}, {-1, 2, 2}).size == Vector3(0, 2, 2))
        << "negative size reads as 0";
}

} // namespace
