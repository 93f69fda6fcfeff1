/*
 * Gives access to a material's two colours by name and supplies a shared default material. The
 * string-based calls all go through FindColorProperty, so a new colour name needs to be added
 * there.
 */
#include "engine/render/Material.h"

#include "engine/data/Registry.h"

namespace engine
{

// `out` is written only on a match; callers must check the result before using it.
bool Material::FindColorProperty(std::string_view name, ColorProperty& out)
{
    if (name == k_BaseColor)
        out = ColorProperty::Base;
    else if (name == k_EmissionColor)
        out = ColorProperty::Emission;
    else
        return false;
    return true;
}

Color Material::GetColor(std::string_view name) const
{
    ColorProperty p;
    // An unknown name reads as black; HasColor tells the two cases apart.
    return FindColorProperty(name, p) ? GetColor(p) : Color::Black();
}

bool Material::HasColor(std::string_view name) const
{
    ColorProperty p;
    return FindColorProperty(name, p);
}

bool Material::SetColor(std::string_view name, const Color& c)
{
    ColorProperty p;
    if (!FindColorProperty(name, p)) return false;
    (p == ColorProperty::Base ? m_baseColor : m_emissionColor) = c;
    return true;
}

Material& Material::Default()
{
    // Built on the first call and shared by all callers, so changing it affects each of its users.
    static Material* material = []
    {
        // Never freed: renderers may still point at it while static objects are torn down.
        auto* m = new Material();
        m->SetName("Default Material");
        return m;
    }();
    return *material;
}

void Material::Register(Registry& r)
{
    r.Asset<Material>("Material")
        .Field("_BaseColor", &Material::m_baseColor)
        .Field("_EmissionColor", &Material::m_emissionColor)
        .Field("unlit", &Material::m_unlit);
}

} // namespace engine
