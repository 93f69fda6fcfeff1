#include "engine/data/internal/DataTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/PlanBuilder.h"

namespace engine
{

SceneObject* DataTemplate::InstantiateInto(Scene& scene, Transform* parent) const
{
    if (!m_ready) return nullptr;
    std::vector<std::string> errors;
    std::vector<SceneObject*> roots;
    {
        Runtime::LifecycleBatch batch;
        LoadContext ctx(*m_assets, m_plan.file, errors);
        PlanBuilder builder(ctx, scene);
        builder.Create(m_plan, parent, roots);
        builder.Finish();
    }
    // The plan was checked when the file was read, so this only reports a broken invariant.
    for (const auto& e : errors)
        Log::Error(e);
    return roots.empty() ? nullptr : roots.front();
}

} // namespace engine
