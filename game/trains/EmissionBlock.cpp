/*
 * Carries one emission colour between this object and a renderer's material slots, for one slot or
 * for all.
 */
#include "game/trains/EmissionBlock.h"

#include <cstddef>

#include "engine/render/MeshRenderer.h"

namespace game
{

void EmissionBlock::ReadFrom(const engine::MeshRenderer& renderer, int materialIndex)
{
    // Overwrites a colour set earlier on this object.
    m_color = renderer.ResolvedColor(materialIndex, k_Property);
}

void EmissionBlock::ApplyTo(engine::MeshRenderer& renderer, int materialIndex) const
{
    renderer.SetColorOverride(materialIndex, k_Property, m_color);
}

void EmissionBlock::ApplyToAll(engine::MeshRenderer& renderer) const
{
    // A renderer without materials still draws sub-mesh 0 with the default material.
    const std::size_t count = renderer.SharedMaterials().empty() ? 1 : renderer.SharedMaterials().size();
    // Three materials give slots 0, 1 and 2; none gives slot 0 alone.
    for (std::size_t i = 0; i < count; ++i)
        ApplyTo(renderer, static_cast<int>(i));
}

} // namespace game
