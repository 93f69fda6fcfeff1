#pragma once
#include "engine/core/ObjectTemplate.h"
#include "engine/data/internal/ObjectPlan.h"

namespace engine
{

class AssetDatabase;

/// A template read from a data file ({"object": {...}}); each instance gets its own ids.
class DataTemplate final : public ObjectTemplate
{
public:
    explicit DataTemplate(AssetDatabase& assets) : m_assets(&assets) {}

    /// Builds the object tree with its fields and references set; creation steps run when the call returns.
    SceneObject* InstantiateInto(Scene& scene, Transform* parent) const override;

    /// False while the file is still being read (a template instancing itself is caught this way).
    bool Ready() const { return m_ready; }
    void SetPlan(TreePlan plan)
    {
        m_plan = std::move(plan);
        m_ready = true;
    }
    const TreePlan& Plan() const { return m_plan; }
    const ObjectPlan& Root() const { return m_plan.roots.front(); }
    AssetDatabase& Assets() const { return *m_assets; }

private:
    AssetDatabase* m_assets;
    TreePlan m_plan;
    bool m_ready = false;
};

} // namespace engine
