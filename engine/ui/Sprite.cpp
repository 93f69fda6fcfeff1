/*
 * Loads a picture file into a texture and exposes its size and 9-slice border. A failed load is
 * remembered as text by OnLoaded and handed over later by CheckLoaded.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"

namespace engine
{

Sprite::Sprite(Image image) : m_texture(std::move(image)) {}

void Sprite::Register(Registry& r)
{
    r.Asset<Sprite>("Sprite").Field("file", &Sprite::m_file).Field("border", &Sprite::m_border);
}

Vector2 Sprite::NativeSize() const
{
    return {static_cast<float>(m_texture.Width()), static_cast<float>(m_texture.Height())};
}

bool Sprite::HasBorder() const
{
    for (float b : m_border)
        if (b > 0) return true;
    return false;
}

void Sprite::OnLoaded()
{
    m_loadError.clear();
    // Without a file the texture stays as it is, which keeps pictures made in code.
    if (m_file.empty()) return;
    m_texture.SetContentRoot(ContentRoot());
    m_texture.SetFile(m_file);
    // The generic message is used only when Reload failed without giving its own reason.
    if (!m_texture.Reload(m_loadError) && m_loadError.empty()) m_loadError = "cannot read " + m_file;
}

void Sprite::CheckLoaded(std::vector<std::string>& problems) const
{
    if (!m_loadError.empty()) problems.push_back("field \"file\": " + m_loadError);
}

} // namespace engine
