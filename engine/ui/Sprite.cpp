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
    if (m_file.empty()) return;
    m_texture.SetFile(m_file);
    std::string error;
    if (!m_texture.Reload(error)) Log::Error("Sprite \"" + AssetPath() + "\": " + error);
}

} // namespace engine
