#pragma once
#include <string_view>

#include "engine/math/Color.h"

namespace engine
{
class MeshRenderer;
}

namespace game
{

// A per-object override of a lamp's emission colour, read from and applied to a renderer, so the
// shared material stays untouched.
class EmissionBlock
{
public:
    static constexpr std::string_view k_Property = "_EmissionColor";

    void SetColor(const engine::Color& color) { m_color = color; }
    const engine::Color& GetColor() const { return m_color; }

    // Takes the renderer's current override (or its material's colour) of material `materialIndex`.
    void ReadFrom(const engine::MeshRenderer& renderer, int materialIndex);
    // Applies to one material of the renderer.
    void ApplyTo(engine::MeshRenderer& renderer, int materialIndex) const;
    // Applies to every material of the renderer.
    void ApplyToAll(engine::MeshRenderer& renderer) const;

private:
    engine::Color m_color{0, 0, 0, 0};
};

} // namespace game
