#pragma once
#include <deque>
#include <vector>

#include "engine/data/internal/ObjectPlan.h"

namespace engine
{

class LoadContext;
class Scene;
class SceneObject;
class Transform;
class Component;

/// Builds checked plans into a scene: first every object and component, then every field (so
/// references find their targets), then the after-load steps. Run it inside a lifecycle batch.
class PlanBuilder
{
public:
    PlanBuilder(LoadContext& ctx, Scene& scene) : m_ctx(ctx), m_scene(scene) {}

    /// Creates the objects of `plan` under `parent`; appends its roots to `roots`.
    void Create(const TreePlan& plan, Transform* parent, std::vector<SceneObject*>& roots);
    /// Sets all fields, then runs the after-load steps, of everything created so far.
    void Finish();

private:
    struct PendingFields
    {
        const TypeInfo* type;
        void* self;
        const Json* fields;
        const std::string* fieldsPath;
        const RefScope* scope;
        const std::string* file;
    };

    SceneObject* CreateObject(const ObjectPlan& plan, Transform* parent, RefScope& scope,
                              const std::string& file);
    void ApplyCommon(const ObjectPlan& plan, SceneObject& object);
    void ApplyOverride(const OverridePlan& o, SceneObject& root, const RefScope& scope,
                       const std::string& file);

    LoadContext& m_ctx;
    Scene& m_scene;
    std::deque<RefScope> m_scopes; // deque: scopes are referenced while more are added
    std::vector<PendingFields> m_pending;
    std::vector<std::pair<const TypeInfo*, void*>> m_afterLoad;
};

} // namespace engine
