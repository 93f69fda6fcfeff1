/*
 * Loads a font file on first need, then lays text out line by line to measure it or to draw it as
 * white pixels whose alpha holds the glyph coverage. Measuring and drawing share the same metrics,
 * line splitting and glyph walk, so the two agree on the layout. The file is read once per font,
 * and the result, with its error text, is kept for later calls.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Image.h"

namespace engine
{

// The browser build draws text with stb_truetype; sizes are em sizes in pixels, as on desktop.
struct Font::Impl
{
    std::string error;
    bool loaded = false;
    bool usable = false;
    // `info` points into these bytes, so they must stay in place and unchanged while it is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    bool Load(const std::string& path)
    {
        // A failure is final too: later calls return false without touching the disk again.
        if (loaded) return usable;
        loaded = true;
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.empty())
            error = path + ": cannot read the font file";
        else if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
            error = path + ": not a TrueType font";
        else
            usable = true;
        return usable;
    }
};

namespace
{

// Never below 1, so Measure can divide by the result.
int RasterSize(float pixelSize)
{
    return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

// Next code point of UTF-8 text; a broken sequence reads as U+FFFD.
int NextCodepoint(std::string_view text, std::size_t& i)
{
    // The lead byte tells how many continuation bytes follow, and each adds six bits. C3 A9 has
    // one: C3 & 1F is 3, then (3 << 6) | 29 (hex) gives E9, the letter é.
    const auto c = static_cast<unsigned char>(text[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    int cp = extra == 0 ? c : c & (0x3F >> extra);
    for (; extra > 0; --extra)
    {
        // The byte that breaks the sequence is left unread and starts the next code point: C3 41
        // gives U+FFFD, then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// `height` is the full extent of a single line, `skip` the distance from one baseline to the next;
// a block of n lines is skip * (n - 1) + height tall.
struct Metrics
{
    float scale = 1;
    int ascent = 0;
    int height = 0;
    int skip = 0;
};

// The descent is negative in font units, hence the sign changes. With scale 1/64, ascent 1600,
// descent -400 and gap 100, the ascent is 25, the height 25 + 7 = 32 and the skip 2100 / 64
// rounded, 33; two lines then take 65 pixels.
Metrics MetricsOf(const stbtt_fontinfo& info, int size)
{
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    Metrics m;
    m.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * m.scale));
    m.height = m.ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * m.scale));
    m.skip = static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * m.scale));
    return m;
}

// There is always at least one line, so callers can subtract 1 from the count. Empty lines are
// kept: "a\n\nb" gives three, and a final newline adds an empty last one.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Walks the glyphs of one line: calls `glyph(codepoint, penX)` and returns the line's width.
template <typename F>
float WalkLine(const stbtt_fontinfo& info, float scale, std::string_view line, F&& glyph)
{
    float x = 0;
    int previous = 0;
    for (std::size_t i = 0; i < line.size();)
    {
        const int cp = NextCodepoint(line, i);
        // Kerning moves the pen before the glyph is reported, so the callback sees the final
        // position. Zero stands for no previous glyph.
        if (previous) x += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&info, previous, cp));
        glyph(cp, x);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        x += scale * static_cast<float>(advance);
        previous = cp;
    }
    return x;
}

} // namespace

Font::Font(std::string path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

Font::~Font() = default;

Font& Font::Default()
{
    // Never deleted, so the font stays usable even while other statics are being destroyed.
    static Font* font = new Font(k_DefaultPath);
    return *font;
}

bool Font::IsValid() const
{
    return m_impl->Load(m_path);
}

const std::string& Font::Error() const
{
    return m_impl->error;
}

Vector2 Font::Measure(std::string_view text, float pixelSize) const
{
    if (text.empty() || !m_impl->Load(m_path)) return {};
    const int size = RasterSize(pixelSize);
    const Metrics m = MetricsOf(m_impl->info, size);
    // Metrics exist for the whole size only, so the result is scaled back to the size asked for:
    // at 12.4 the text is laid out at 12, and a width of 60 becomes 62.
    const float toPixels = pixelSize / static_cast<float>(size);
    float widest = 0;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::string_view line : lines)
        widest = std::max(widest, std::ceil(WalkLine(m_impl->info, m.scale, line, [](int, float) {})));
    const int height = m.skip * static_cast<int>(lines.size() - 1) + m.height;
    return {widest * toPixels, static_cast<float>(height) * toPixels};
}

bool Font::Rasterize(std::string_view text, float pixelSize, Image& out) const
{
    if (text.empty() || !m_impl->Load(m_path)) return false;
    const stbtt_fontinfo& info = m_impl->info;
    const Metrics m = MetricsOf(info, RasterSize(pixelSize));
    const std::vector<std::string_view> lines = Lines(text);
    // Starts at 1 and adds a spare column to each line, so text without any advance still gets an
    // image.
    int width = 1;
    for (std::string_view line : lines)
        width = std::max(width,
                         static_cast<int>(std::ceil(WalkLine(info, m.scale, line, [](int, float) {}))) + 1);
    const int height = std::max(1, m.skip * static_cast<int>(lines.size() - 1) + m.height);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                        0);
    std::vector<unsigned char> glyphPixels;
    for (std::size_t row = 0; row < lines.size(); ++row)
    {
        const int baseline = m.skip * static_cast<int>(row) + m.ascent;
        WalkLine(info, m.scale, lines[row],
                 [&](int cp, float penX)
                 {
                     int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                     // The fraction of the pen position goes into the glyph's shape and the whole
                     // part into its place: at 10.75 the glyph is drawn shifted by 0.75 and placed
                     // from column 10.
                     const float shift = penX - std::floor(penX);
                     stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, m.scale, m.scale, shift, 0, &x0, &y0, &x1,
                                                         &y1);
                     const int gw = x1 - x0, gh = y1 - y0;
                     // Blanks have an empty box; WalkLine still advances the pen for them.
                     if (gw <= 0 || gh <= 0) return;
                     glyphPixels.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                     stbtt_MakeCodepointBitmapSubpixel(&info, glyphPixels.data(), gw, gh, gw, m.scale,
                                                       m.scale, shift, 0, cp);
                     const int left = static_cast<int>(std::floor(penX)) + x0, top = baseline + y0;
                     for (int y = 0; y < gh; ++y)
                         for (int x = 0; x < gw; ++x)
                         {
                             const int px = left + x, py = top + y;
                             // Glyphs may reach beyond their advance or the font's ascent, so what
                             // falls outside the image is cut off.
                             if (px < 0 || py < 0 || px >= width || py >= height) continue;
                             unsigned char& dst = coverage[static_cast<std::size_t>(py * width + px)];
                             // Neighbouring glyph boxes can overlap, and the maximum keeps one
                             // from wiping out the other's edge.
                             dst = std::max(dst, glyphPixels[static_cast<std::size_t>(y * gw + x)]);
                         }
                 });
    }
    out = Image(width, height, Color{1, 1, 1, 0});
    for (std::size_t i = 0; i < coverage.size(); ++i)
        out.Pixels()[i * 4 + 3] = coverage[i];
    return true;
}

} // namespace engine
