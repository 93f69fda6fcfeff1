/*
 * Does component-wise colour arithmetic on plain floats. The operators treat alpha like the other
 * channels and clamp nothing, so sums and products can leave 0..1.
 */
#pragma once

namespace engine
{

/// Four floats r, g, b, a in 0..1.
struct Color
{
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Tolerant: equal when the squared four-channel distance is below 1e-10, about 0.00001 in a
    // single channel.
    bool operator==(const Color& o) const
    {
        auto d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    static Color Lerp(const Color& a, const Color& b, float t)
    {
        // Clamped so t = 1.5 gives b; t = 0.25 from Black to White gives 0.25 in r, g and b.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
