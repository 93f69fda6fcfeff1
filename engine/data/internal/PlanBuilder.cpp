/*
 * Turns checked plans into live scene objects in two phases. Create walks each plan, makes objects
 * and components, records their ids in scopes and queues their field data; Finish then works
 * through the queue in order and runs the after-load steps. The queue holds pointers into the
 * plans and into m_scopes, so both must stay alive and in place until Finish returns.
 */
#include "engine/data/internal/PlanBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/DataTemplate.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/PlanReader.h"

namespace engine
{

// Expects a plan the reader accepted: component types are used below without a null check.
void PlanBuilder::Create(const TreePlan& plan, Transform* parent, std::vector<SceneObject*>& roots)
{
    RefScope& scope = m_scopes.emplace_back();
    for (const auto& r : plan.roots)
        if (SceneObject* o = CreateObject(r, parent, scope, plan.file)) roots.push_back(o);
}

SceneObject* PlanBuilder::CreateObject(const ObjectPlan& plan, Transform* parent, RefScope& scope,
                                       const std::string& file)
{
    if (plan.instanceOf)
    {
        const TreePlan& inner = plan.instanceOf->Plan();
        // The template gets a scope and file name of its own, so its references resolve among its
        // own ids and its errors name its own file.
        RefScope& local = m_scopes.emplace_back();
        SceneObject* root = CreateObject(inner.roots.front(), parent, local, inner.file);
        // The root already has the values of the template's plan; this second pass replaces its
        // name and only those other values the instance gives.
        ApplyCommon(plan, *root);
        // Overrides come after the template's own fields, so they win.
        for (const auto& o : plan.overrides)
            ApplyOverride(o, *root, scope, file);
        if (!plan.id.empty())
        {
            scope.Add(plan.id, RefScopeEntry{nullptr, nullptr, root});
            // With instance id "door", the template's id "hinge" becomes "door/hinge" in the outer
            // scope; without an instance id its ids stay private.
            for (const auto& [id, entry] : local.Entries())
                scope.Add(plan.id + "/" + id, entry);
        }
        return root;
    }

    SceneObject* object = m_scene.CreateObject(plan.name, parent);
    ApplyCommon(plan, *object);
    if (!plan.id.empty()) scope.Add(plan.id, RefScopeEntry{nullptr, nullptr, object});
    for (const auto& c : plan.components)
    {
        Component& component = object->AddComponent(c.type->CreateComponent());
        if (!c.enabled) component.SetEnabled(false);
        if (!c.id.empty()) scope.Add(c.id, RefScopeEntry{nullptr, nullptr, &component});
        void* self = c.type->Self(&component);
        if (c.fields) m_pending.push_back({c.type, self, c.fields, &c.fieldsPath, &scope, &file});
        m_afterLoad.emplace_back(c.type, self);
    }
    for (const auto& child : plan.children)
        CreateObject(child, &object->GetTransform(), scope, file);
    return object;
}

void PlanBuilder::ApplyCommon(const ObjectPlan& plan, SceneObject& object)
{
    object.SetName(plan.name);
    if (plan.tag) object.SetTag(*plan.tag);
    if (plan.layer) object.SetLayer(*plan.layer);
    if (plan.active) object.SetActive(*plan.active);
    Transform& t = object.GetTransform();
    if (plan.position) t.SetLocalPosition(*plan.position);
    if (plan.rotation) t.SetLocalRotation(*plan.rotation);
    if (plan.scale) t.SetLocalScale(*plan.scale);
}

void PlanBuilder::ApplyOverride(const OverridePlan& o, SceneObject& root, const RefScope& scope,
                                const std::string& file)
{
    // The path starts below the root, so renaming the instance does not change which object it
    // finds.
    Transform* target = o.objectPath.empty() ? &root.GetTransform() : root.GetTransform().Find(o.objectPath);
    if (!target)
    {
        m_ctx.Error(o.path, "no object at path \"" + o.objectPath + "\" in the instance");
        return;
    }
    if (o.active) target->GetObject().SetActive(*o.active);
    if (!o.type || !o.fields) return;
    for (const auto& c : target->GetObject().Components())
        if (o.type->IsExactly(*c))
        {
            // Uses the scope and file of the instance's owner, because the override is written
            // there and not in the template.
            m_pending.push_back({o.type, o.type->Self(c.get()), o.fields, &o.fieldsPath, &scope, &file});
            return;
        }
    m_ctx.Error(o.path, "no component of type \"" + o.type->Name() + "\" at \"" + o.objectPath + "\"");
}

void PlanBuilder::Finish()
{
    // Queue order matters: a template's fields were queued before the overrides of its instance,
    // and the last write to a field stays.
    for (const auto& p : m_pending)
    {
        LoadContext ctx(m_ctx.Assets(), *p.file, m_ctx.Errors());
        ctx.SetScope(p.scope);
        SetFieldValues(ctx, *p.type, p.self, *p.fields, *p.fieldsPath);
    }
    m_pending.clear();
    // Starts only after the whole queue is done, so a step sees the final fields of other
    // components too.
    for (const auto& [type, self] : m_afterLoad)
        type->RunAfterLoad(self);
    m_afterLoad.clear();
}

} // namespace engine
