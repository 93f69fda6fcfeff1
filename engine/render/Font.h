#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine
{

class Image;

/// A TrueType font drawn at any pixel size. Text is UTF-8; '\n' starts a new line.
class Font
{
public:
    /// The font everything uses unless told otherwise.
    static constexpr const char* k_DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// A font read from `path` on first use.
    explicit Font(std::string path);
    /// Closes the font's sizes.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The process-wide default font (DejaVu Sans).
    static Font& Default();

    /// The font file.
    const std::string& Path() const { return m_path; }
    /// False when the file cannot be read as a font (Error() says why).
    bool IsValid() const;
    /// Why the font cannot be used (empty while it can).
    const std::string& Error() const;

    /// Size in pixels of `text` drawn at `pixelSize` (the height of one line is about 1.2 times it).
    Vector2 Measure(std::string_view text, float pixelSize) const;
    /// Draws `text` in white into `out` (alpha = coverage), rows from the top, left-aligned lines;
    /// false for empty text or an unusable font.
    bool Rasterize(std::string_view text, float pixelSize, Image& out) const;

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
