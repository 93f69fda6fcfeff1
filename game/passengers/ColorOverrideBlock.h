#pragma once
#include <array>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine
{
class MeshRenderer;
}

namespace game
{

// Per-object colour overrides for one renderer, kept apart from the shared material: set colours
// by property name, then apply the whole block to a renderer.
class ColorOverrideBlock
{
public:
    // False (and nothing stored) for a property materials do not have.
    bool SetColor(std::string_view property, const engine::Color& color);
    // Draws every colour set here on `renderer`'s first material.
    void ApplyTo(engine::MeshRenderer& renderer) const;

private:
    static constexpr std::size_t k_Count = engine::Material::k_ColorPropertyCount;
    std::array<bool, k_Count> m_set{};
    std::array<engine::Color, k_Count> m_colors{};
};

} // namespace game
