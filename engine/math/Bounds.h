#pragma once
#include <algorithm>

#include "engine/math/Vector3.h"

namespace engine
{

/// An axis-aligned box given by its centre and its full size; the default one is empty (zero size
/// at the origin).
struct Bounds
{
    Vector3 center;
    Vector3 size;

    /// A box of this centre and full size (negative sizes read as zero).
    static Bounds FromCenterSize(const Vector3& c, const Vector3& s)
    {
        return {c, {std::max(s.x, 0.0f), std::max(s.y, 0.0f), std::max(s.z, 0.0f)}};
    }
    /// The box spanning `min` to `max` (corners given the wrong way round are swapped).
    static Bounds FromMinMax(const Vector3& a, const Vector3& b)
    {
        const Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        const Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        return {(lo + hi) * 0.5f, hi - lo};
    }

    /// Half the size.
    Vector3 Extents() const { return size * 0.5f; }
    /// Smallest and largest corner.
    Vector3 Min() const { return center - Extents(); }
    Vector3 Max() const { return center + Extents(); }

    /// True when the boxes share a point: faces or edges that touch count.
    bool Intersects(const Bounds& o) const
    {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }
    /// True when `p` lies inside or on a face.
    bool Contains(const Vector3& p) const
    {
        const Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    /// Grows the box to take in `p`.
    void Encapsulate(const Vector3& p)
    {
        const Vector3 a = Min(), b = Max();
        *this = FromMinMax({std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)},
                           {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)});
    }
};

} // namespace engine
