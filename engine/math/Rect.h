#pragma once
#include "engine/math/Vector2.h"

namespace engine
{

/// An axis-aligned rectangle: `x`, `y` is its bottom-left corner (pixels or UI units, y up).
struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;

    /// True when `p` lies inside or on the edge.
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// Bottom-left corner.
    constexpr Vector2 Min() const { return {x, y}; }
    /// Top-right corner.
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    /// Middle point.
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Width and height.
    constexpr Vector2 Size() const { return {width, height}; }
    /// True when the two rectangles share any area.
    constexpr bool Overlaps(const Rect& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    /// The rectangle spanning `min` to `max`.
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max)
    {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    bool operator==(const Rect& o) const { return Min() == o.Min() && Max() == o.Max(); }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

} // namespace engine
