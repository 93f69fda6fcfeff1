/*
 * Turns the mesh on a scene object into draws for a FrameBuilder, with a material and optional
 * per-object colours for each sub-mesh. The override methods look a property name up and keep
 * colours in a table indexed by material slot, which grows on demand. Collect finds the mesh
 * through Filter, then asks Resolved for each colour, which prefers an override and falls back to
 * MaterialFor. Materials, overrides and the transform are read afresh on each Collect, so changes
 * show from the next one.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshFilter.h"

namespace engine
{

bool MeshRenderer::SetColorOverride(int materialIndex, std::string_view property, const Color& color)
{
    Material::ColorProperty p;
    if (materialIndex < 0 || !Material::FindColorProperty(property, p)) return false;
    const auto i = static_cast<std::size_t>(materialIndex);
    // The index is not compared with m_materials, so overrides may be set before the materials
    // are. Index 3 on an empty table makes four entries, the first three with no flag set.
    if (m_overrides.size() <= i) m_overrides.resize(i + 1);
    m_overrides[i].set[static_cast<int>(p)] = true;
    m_overrides[i].value[static_cast<int>(p)] = color;
    return true;
}

bool MeshRenderer::GetColorOverride(int materialIndex, std::string_view property, Color& out) const
{
    Material::ColorProperty p;
    if (materialIndex < 0 || !Material::FindColorProperty(property, p)) return false;
    const auto i = static_cast<std::size_t>(materialIndex);
    if (i >= m_overrides.size() || !m_overrides[i].set[static_cast<int>(p)]) return false;
    out = m_overrides[i].value[static_cast<int>(p)];
    return true;
}

void MeshRenderer::ClearColorOverride(int materialIndex, std::string_view property)
{
    Material::ColorProperty p;
    if (materialIndex < 0 || !Material::FindColorProperty(property, p)) return;
    const auto i = static_cast<std::size_t>(materialIndex);
    // Clearing the flag is enough: the stale colour stays in the table but is not read while its
    // flag is off.
    if (i < m_overrides.size()) m_overrides[i].set[static_cast<int>(p)] = false;
}

const Material& MeshRenderer::MaterialFor(std::size_t subMesh) const
{
    if (m_materials.empty()) return Material::Default();
    // Clamps to the last slot: with 2 materials, sub-mesh 5 uses min(5, 1) = 1. A slot whose
    // reference is null draws with the default material.
    const Material* m = m_materials[std::min(subMesh, m_materials.size() - 1)].Get();
    return m ? *m : Material::Default();
}

Color MeshRenderer::Resolved(std::size_t materialIndex, Material::ColorProperty p) const
{
    const int k = static_cast<int>(p);
    // The override is looked up at the index as given, while MaterialFor clamps. Collect therefore
    // clamps the slot itself before calling.
    if (materialIndex < m_overrides.size() && m_overrides[materialIndex].set[k])
        return m_overrides[materialIndex].value[k];
    return MaterialFor(materialIndex).GetColor(p);
}

Color MeshRenderer::ResolvedColor(int materialIndex, std::string_view property) const
{
    Material::ColorProperty p;
    if (materialIndex < 0 || !Material::FindColorProperty(property, p)) return Color::Black();
    return Resolved(static_cast<std::size_t>(materialIndex), p);
}

MeshFilter* MeshRenderer::Filter() const
{
    MeshFilter* filter = m_filter.Get();
    // The cached filter is kept only while it is alive and still on this object; otherwise the
    // object is searched again.
    if (!filter || &filter->GetObject() != &GetObject())
    {
        filter = GetObject().GetComponent<MeshFilter>();
        m_filter.Reset(filter);
    }
    return filter;
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const
{
    const MeshFilter* filter = Filter();
    const Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh || mesh->VertexCount() == 0) return false;
    const Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    const Matrix4x4& m = GetObject().GetTransform().LocalToWorld();
    // Starts from a real corner so that the box holds nothing but mesh corners. The bits of i
    // choose the other seven: i = 5 takes hi.x, lo.y, hi.z. All eight are needed because a
    // rotation can make any of them the outermost.
    Bounds b = Bounds::FromMinMax(m.MultiplyPoint3x4(lo), m.MultiplyPoint3x4(lo));
    for (int i = 1; i < 8; ++i)
        b.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    out = b;
    return true;
}

void MeshRenderer::Collect(FrameBuilder& builder)
{
    MeshFilter* filter = Filter();
    const Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh) return;
    const Matrix4x4& model = GetTransform().LocalToWorld();
    const std::size_t count = mesh->SubMeshes().size();
    for (std::size_t s = 0; s < count; ++s)
    {
        // Overrides follow the material slot the sub-mesh uses, so one override can tint a whole
        // figure drawn with a single material.
        const std::size_t slot = m_materials.empty() ? s : std::min(s, m_materials.size() - 1);
        const Material& mat = MaterialFor(s);
        builder.AddMesh(*mesh, static_cast<std::uint32_t>(s), model,
                        Resolved(slot, Material::ColorProperty::Base),
                        Resolved(slot, Material::ColorProperty::Emission), mat.Unlit());
    }
}

void MeshRenderer::Register(Registry& r)
{
    // Colour overrides and the cached filter are not registered, so they are runtime state only.
    r.Enum<ShadowCastingMode>("ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                    {"On", ShadowCastingMode::On},
                                                    {"TwoSided", ShadowCastingMode::TwoSided},
                                                    {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("materials", &MeshRenderer::m_materials)
        .Field("shadowCastingMode", &MeshRenderer::m_shadowCasting)
        .Field("receiveShadows", &MeshRenderer::m_receiveShadows);
}

} // namespace engine
