#pragma once
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine
{

class Registry;

/// How a surface looks: a base colour lit by the scene's light, plus an emission colour added on
/// top; unlit materials show the base colour as it is. A data asset shared by renderers (change a
/// renderer's colours with MeshRenderer::SetColorOverride rather than editing a shared material).
class Material : public Asset
{
public:
    /// Colour property names, as SetColor / SetColorOverride take them.
    static constexpr std::string_view k_BaseColor = "_BaseColor";
    static constexpr std::string_view k_EmissionColor = "_EmissionColor";

    /// Colour properties a material has, by index.
    enum class ColorProperty
    {
        Base,
        Emission,
    };
    /// Number of colour properties.
    static constexpr int k_ColorPropertyCount = 2;
    /// The property a name stands for; false for names materials do not have.
    static bool FindColorProperty(std::string_view name, ColorProperty& out);

    /// A light grey lit material.
    Material() = default;
    /// A material with this base colour (made in code).
    explicit Material(const Color& baseColor, bool unlit = false) : m_baseColor(baseColor), m_unlit(unlit) {}

    /// Surface colour (alpha below 1 draws blended).
    const Color& BaseColor() const { return m_baseColor; }
    void SetBaseColor(const Color& c) { m_baseColor = c; }
    /// Light the surface gives off whatever the lighting (black = none).
    const Color& EmissionColor() const { return m_emissionColor; }
    void SetEmissionColor(const Color& c) { m_emissionColor = c; }
    /// Skips lighting: the base colour shows as given.
    bool Unlit() const { return m_unlit; }
    void SetUnlit(bool unlit) { m_unlit = unlit; }

    /// A colour property by index or by name (black for unknown names).
    const Color& GetColor(ColorProperty p) const
    {
        return p == ColorProperty::Base ? m_baseColor : m_emissionColor;
    }
    Color GetColor(std::string_view name) const;
    /// True when the material has a colour property of this name.
    bool HasColor(std::string_view name) const;
    /// Sets a colour property by name; false (and nothing changes) for unknown names.
    bool SetColor(std::string_view name, const Color& c);

    /// The light grey material drawn where a renderer has none.
    static Material& Default();

    /// Scene-data registration: "_BaseColor", "_EmissionColor", "unlit".
    static void Register(Registry& r);

private:
    Color m_baseColor{0.85f, 0.85f, 0.85f, 1};
    Color m_emissionColor{0, 0, 0, 1};
    bool m_unlit = false;
};

} // namespace engine
