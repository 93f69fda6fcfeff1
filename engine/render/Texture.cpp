/*
 * Holds a CPU-side picture with an id and a revision that GPU caches compare to decide when to
 * upload. Loading runs OnLoaded, Reload and SetImage in turn, so file pictures and pictures made
 * in code bump the revision the same way.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"

namespace engine
{
namespace
{

std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

Texture::Texture() : m_image(1, 1, Color::White()), m_id(NextTextureId()) {}

Texture::Texture(Image image) : m_image(std::move(image)), m_id(NextTextureId()) {}

// The id stays the same, so a cache replaces the contents of its existing GL texture rather than
// making a second one.
void Texture::SetImage(Image image)
{
    m_image = std::move(image);
    ++m_revision;
}

bool Texture::Reload(std::string& error)
{
    std::filesystem::path path(m_file);
    // A relative path is joined to the asset's own content root, or to the global database's when
    // that is empty.
    if (path.is_relative())
        path = std::filesystem::path(ContentRoot().empty() ? AssetDatabase::Global().ContentRoot()
                                                           : ContentRoot()) /
               path;
    // Read into a local first, so a failed read leaves both picture and revision untouched.
    Image image;
    if (!Image::ReadFile(path.string(), image, error)) return false;
    SetImage(std::move(image));
    return true;
}

void Texture::OnLoaded()
{
    if (m_file.empty()) return;
    std::string error;
    if (!Reload(error)) Log::Error("Texture \"" + Name() + "\": " + error);
}

void Texture::Register(Registry& r)
{
    r.Asset<Texture>("Texture").Field("file", &Texture::m_file);
}

} // namespace engine
