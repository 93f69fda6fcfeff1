#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Image.h"

namespace engine
{

class Registry;

/// A picture for UI quads: a data asset reading its "file" (a PNG under the content folder) when
/// loaded, or made in code from an Image. Backends upload it on first use and after changes.
class Texture : public Asset
{
public:
    /// A 1 x 1 white texture (until a file or picture is given).
    Texture();
    /// A texture showing `image`.
    explicit Texture(Image image);

    /// Picture file, absolute or relative to the content folder.
    const std::string& File() const { return m_file; }
    void SetFile(std::string path) { m_file = std::move(path); }
    /// Reads File() into the picture; false with a reason in `error` (the picture is kept then).
    bool Reload(std::string& error);

    /// The picture (rows from the top).
    const Image& GetImage() const { return m_image; }
    void SetImage(Image image);
    /// Size of the picture in pixels.
    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }

    /// Unique per texture object ever made (GPU caches key on it).
    std::uint64_t Id() const { return m_id; }
    /// Grows on every change of the picture.
    std::uint32_t Revision() const { return m_revision; }

    /// Reads the file (a failure is logged and leaves a 1 x 1 white picture).
    void OnLoaded() override;

    /// Scene-data registration: "file".
    static void Register(Registry& r);

private:
    std::string m_file;
    Image m_image;
    std::uint64_t m_id;
    std::uint32_t m_revision = 0;
};

} // namespace engine
