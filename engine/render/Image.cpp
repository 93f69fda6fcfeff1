/*
 * Stores a picture as one block of RGBA bytes and converts to and from float colours at its edges.
 * Pixel access, flipping and the stb-based PNG code all rely on the same layout: four bytes per
 * pixel, rows packed without padding, top row first. The file functions set stb's global flip
 * flags themselves, so flags set elsewhere do not turn the rows over.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>

namespace engine
{
namespace
{

std::uint8_t ToByte(float v)
{
    // Clamping first keeps the result within a byte; rounding to nearest turns 0.5 (127.5) into
    // 128 and 1.5 into 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Negative sides become 0, leaving no pixels and nothing to fill. The sides are widened to size_t
// before multiplying so that a large picture does not overflow int.
Image::Image(int width, int height, const Color& fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4)
{
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        std::memcpy(&m_pixels[i], px, 4);
}

Color Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // In a picture 10 wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p =
        &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::FlipVertically()
{
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // Stops at the middle so no pair is swapped back; with 5 rows, 0 and 4 then 1 and 3 trade
    // places and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(m_pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((m_height - 1 - y) * row));
}

bool Image::WritePng(const std::string& path, std::string& error) const
{
    if (Empty())
    {
        error = path + ": the picture is empty";
        return false;
    }
    // The flag is global to stb; our rows are already top first.
    stbi_flip_vertically_on_write(0);
    // Encoded in memory, then written and flushed here: stb does not check its own writes (a full disk).
    std::string png;
    // stb hands over encoded bytes through this callback; `context` is the address of `png`.
    auto append = [](void* context, void* data, int size)
    {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    std::ofstream out;
    if (stbi_write_png_to_func(append, &png, m_width, m_height, 4, m_pixels.data(), m_width * 4))
        out.open(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(png.data(), static_cast<std::streamsize>(png.size())).flush();
    if (!out)
    {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

// `out` is changed only once decoding has succeeded, so a failed read leaves the old picture in
// place.
bool Image::ReadFile(const std::string& path, Image& out, std::string& error)
{
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    // The final 4 makes stb convert to RGBA; `channels` receives the file's own count, which is
    // not needed here.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        const char* why = stbi_failure_reason();
        error = path + ": cannot read the picture (" + (why ? why : "unknown reason") + ")";
        return false;
    }
    out.m_width = w;
    out.m_height = h;
    // The pixels are copied, so stb's buffer can be freed right after.
    out.m_pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

} // namespace engine
