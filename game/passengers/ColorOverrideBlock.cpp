/*
 * Stores colours in slots indexed by material property and later pushes the filled ones to a
 * renderer.
 */
#include "game/passengers/ColorOverrideBlock.h"

#include "engine/render/MeshRenderer.h"

namespace game
{

namespace
{
// Must follow the order of the ColorProperty values, because ApplyTo uses a slot's index to find
// its name.
constexpr std::string_view k_PropertyNames[] = {engine::Material::k_BaseColor,
                                                engine::Material::k_EmissionColor};
}

bool ColorOverrideBlock::SetColor(std::string_view property, const engine::Color& color)
{
    engine::Material::ColorProperty p;
    if (!engine::Material::FindColorProperty(property, p)) return false;
    const auto i = static_cast<std::size_t>(p);
    m_set[i] = true;
    m_colors[i] = color;
    return true;
}

void ColorOverrideBlock::ApplyTo(engine::MeshRenderer& renderer) const
{
    // Slots never set are skipped, so no override is sent for them.
    for (std::size_t i = 0; i < k_Count; ++i)
        if (m_set[i]) renderer.SetColorOverride(0, k_PropertyNames[i], m_colors[i]);
}

} // namespace game
