#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine
{

/// An RGBA picture, 8 bits per channel, rows stored from the top (as PNG files store them).
class Image
{
public:
    /// An empty picture.
    Image() = default;
    /// A width x height picture filled with `fill`.
    Image(int width, int height, const Color& fill = Color::Clear());

    /// Size in pixels; Empty() when either side is 0.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    /// Width * height * 4 bytes, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& Pixels() { return m_pixels; }

    /// Pixel at column x and row y counted from the top (black-transparent outside).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// Reverses the row order (OpenGL reads rows from the bottom).
    void FlipVertically();

    /// Writes a PNG; false with the path and the reason in `error`.
    bool WritePng(const std::string& path, std::string& error) const;
    /// Reads a PNG (or any format stb reads) into `out` as RGBA; false with a reason in `error`.
    static bool ReadFile(const std::string& path, Image& out, std::string& error);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
