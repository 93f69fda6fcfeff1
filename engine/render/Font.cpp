/*
 * Opens a font file through SDL_ttf at whole pixel sizes, measures text and draws it into an
 * Image. Measure and Rasterize both get their face from Impl::Sized, which opens a size on first
 * use and keeps it until the Font is destroyed. Both split the text with Lines and stack the lines
 * by the same line skip, so their layouts match. Failures travel as null faces, with the reason
 * left in the shared error string.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/render/Image.h"

namespace engine
{

// Declared ahead because Impl::Sized calls it before its definition.
static bool EnsureTtf(std::string& error);

struct Font::Impl
{
    std::string error;
    // One opened face per pixel size; failures are remembered as null.
    std::map<int, TTF_Font*> sizes;

    TTF_Font* Sized(const std::string& path, int size)
    {
        // A remembered null is returned as well, so a bad file is not opened again for that size.
        if (auto it = sizes.find(size); it != sizes.end()) return it->second;
        if (!EnsureTtf(error)) return nullptr;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) error = path + ": " + TTF_GetError();
        sizes[size] = f;
        return f;
    }

    ~Impl()
    {
        for (auto& [size, f] : sizes)
            if (f) TTF_CloseFont(f);
    }
};

static bool EnsureTtf(std::string& error)
{
    // The static makes the start-up attempt happen once per process, and its outcome holds for
    // later fonts too. TTF_WasInit avoids starting a library that already runs.
    static bool ok = [] { return TTF_WasInit() || TTF_Init() == 0; }();
    if (!ok) error = std::string("cannot start the font library: ") + TTF_GetError();
    return ok;
}

namespace
{

int RasterSize(float pixelSize)
{
    // At least 1, since a face needs a positive size; 12.4 becomes 12.
    return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

// Splits on '\n' into NUL-terminated lines for the font library.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t nl = text.find('\n', start);
        // Empty pieces are kept, so "a\n" gives two lines and a trailing newline adds height.
        lines.emplace_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace

Font::Font(std::string path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

Font::~Font() = default;

Font& Font::Default()
{
    // Never freed: closing fonts while static objects are torn down races the font library.
    static Font* font = new Font(k_DefaultPath);
    return *font;
}

bool Font::IsValid() const
{
    // Tries an arbitrary ordinary size; the opened face stays cached for later use.
    return m_impl->Sized(m_path, 16) != nullptr;
}

const std::string& Font::Error() const
{
    return m_impl->error;
}

Vector2 Font::Measure(std::string_view text, float pixelSize) const
{
    const int size = RasterSize(pixelSize);
    TTF_Font* f = m_impl->Sized(m_path, size);
    if (!f || text.empty()) return {};
    // Makes up for the rounding: 12.4 is measured at 12 and multiplied by about 1.033, so sizes
    // grow smoothly.
    const float scale = pixelSize / static_cast<float>(size);
    int widest = 0;
    const std::vector<std::string> lines = Lines(text);
    for (const std::string& line : lines)
    {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // The last line counts with its full height, not the skip: three lines with skip 19 and height
    // 18 take 56 pixels.
    const int height = TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
    return {static_cast<float>(widest) * scale, static_cast<float>(height) * scale};
}

bool Font::Rasterize(std::string_view text, float pixelSize, Image& out) const
{
    TTF_Font* f = m_impl->Sized(m_path, RasterSize(pixelSize));
    if (!f || text.empty()) return false;
    const std::vector<std::string> lines = Lines(text);
    const int skip = TTF_FontLineSkip(f);
    int width = 1;
    std::vector<SDL_Surface*> rendered;
    for (const std::string& line : lines)
    {
        SDL_Surface* s =
            line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        // RGBA32 fixes the byte order to R, G, B, A whatever the platform, which the raw copy
        // below relies on.
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (rgba) width = std::max(width, rgba->w);
        // Empty or failed lines go in as null so that the index still equals the line number.
        rendered.push_back(rgba);
    }
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
    // Unlike in Measure, the size is in raster pixels and is not scaled back to pixelSize.
    out = Image(width, std::max(height, 1), Color{1, 1, 1, 0});
    for (std::size_t i = 0; i < rendered.size(); ++i)
    {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        const int top = skip * static_cast<int>(i);
        // Copied row by row because a surface's pitch may include padding; the height check stops
        // a line taller than the space left.
        for (int y = 0; y < s->h && top + y < out.Height(); ++y)
            std::memcpy(
                &out.Pixels()[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width)) * 4],
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                static_cast<std::size_t>(s->w) * 4);
        SDL_FreeSurface(s);
    }
    return true;
}

} // namespace engine
