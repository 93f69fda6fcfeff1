#pragma once
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine
{

class MeshFilter;
class Registry;

/// Whether a renderer casts shadows (kept as data: merging keeps apart renderers that differ).
enum class ShadowCastingMode
{
    Off,
    On,
    TwoSided,
    ShadowsOnly,
};

/// Draws its object's MeshFilter mesh: sub-mesh i with shared material i (the last one where
/// there are fewer materials; the default material where there are none). Colours can be
/// overridden per object and material index without touching the shared materials.
class MeshRenderer : public Renderer
{
public:
    /// The shared materials, by sub-mesh.
    const std::vector<Ref<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }
    /// The first shared material (null when there is none).
    Material* SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().Get(); }
    /// Makes `material` the only shared material.
    void SetSharedMaterial(Material* material) { m_materials.assign(1, Ref<Material>(material)); }

    /// Draws colour `property` ("_BaseColor" or "_EmissionColor") of material `materialIndex` as
    /// `color` for this object only; false for an unknown property or a negative index.
    bool SetColorOverride(int materialIndex, std::string_view property, const Color& color);
    /// The override in effect, if any.
    bool GetColorOverride(int materialIndex, std::string_view property, Color& out) const;
    /// Removes one override, or every override of this renderer.
    void ClearColorOverride(int materialIndex, std::string_view property);
    void ClearColorOverrides() { m_overrides.clear(); }
    /// Makes room for overrides of the first `materials` materials now, so setting them later
    /// (a passenger's colour in play) allocates nothing.
    void ReserveColorOverrides(int materials)
    {
        m_overrides.reserve(static_cast<std::size_t>(std::max(materials, 0)));
    }
    /// The colour drawn for `property` of material `materialIndex`: the override, else the material's.
    Color ResolvedColor(int materialIndex, std::string_view property) const;

    /// Shadow settings, kept as data.
    ShadowCastingMode ShadowCasting() const { return m_shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode) { m_shadowCasting = mode; }
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }

    /// The MeshFilter on this object, if any.
    MeshFilter* Filter() const;
    /// The world box around the mesh as drawn now; false (and `out` untouched) without a mesh.
    bool GetWorldBounds(Bounds& out) const;

    /// Adds one draw per sub-mesh of the MeshFilter's mesh.
    void Collect(FrameBuilder& builder) override;

    /// Scene-data registration: "materials", "shadowCastingMode", "receiveShadows".
    static void Register(Registry& r);

private:
    struct Overrides
    {
        bool set[Material::k_ColorPropertyCount] = {};
        Color value[Material::k_ColorPropertyCount];
    };
    const Material& MaterialFor(std::size_t subMesh) const;
    Color Resolved(std::size_t materialIndex, Material::ColorProperty p) const;

    std::vector<Ref<Material>> m_materials;
    std::vector<Overrides> m_overrides;
    ShadowCastingMode m_shadowCasting = ShadowCastingMode::On;
    bool m_receiveShadows = true;
    mutable Ref<MeshFilter> m_filter;
};

} // namespace engine
