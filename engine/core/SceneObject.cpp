/*
 * Builds scene objects around a transform that is their first component, attaches further
 * components, and serves the static lookup, creation and destruction calls through the current
 * runtime. Enable and creation steps are left to Lifecycle, delayed destruction to the Runtime,
 * and ownership of objects to their Scene. Searches go through the active scene before the
 * persistent one. Static version counters shared by all objects tell caches when a component was
 * added or a layer set.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine
{

// The transform is wired by hand instead of through AddComponent, so it is not passed to AddLive
// or Lifecycle::Refresh here and leaves the version counters alone.
SceneObject::SceneObject(std::string name, Scene& scene) : m_scene(&scene)
{
    m_name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->m_object = this;
    t->m_transform = t.get();
    t->m_runtime = &Runtime::Current();
    // Taken before the move empties t; the transform stays at its heap address however
    // m_components grows.
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

SceneObject::~SceneObject()
{
    // Free in reverse order so the transform goes last.
    while (!m_components.empty())
        m_components.pop_back();
}

void SceneObject::SetLayer(int layer)
{
    // Out-of-range values are refused, not clamped: 32 logs a warning and keeps the old layer and
    // version.
    if (layer < 0 || layer > 31)
    {
        Log::Warning("Layer " + std::to_string(layer) + " is outside 0..31 on " + m_name);
        return;
    }
    m_layer = layer;
    ++s_anyLayerVersion;
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active || m_destroyed) return;
    m_activeSelf = active;
    // The own flag is stored even under an inactive parent, whose state is passed on separately; a
    // root counts as having an active parent.
    const Transform* parent = m_transform->Parent();
    const bool parentActive = parent ? parent->GetObject().ActiveInHierarchy() : true;
    Lifecycle::PropagateActive(*this, parentActive);
}

// Takes ownership of a non-null component. The back pointers and the list entry come before
// AddLive and Refresh, so code run from there can already reach the object, its transform and its
// siblings.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    Component& c = *component;
    Runtime& rt = Runtime::Current();
    c.m_object = this;
    c.m_transform = m_transform;
    c.m_runtime = &rt;
    m_components.push_back(std::move(component));
    ++m_componentsVersion;
    ++s_anyComponentsVersion;
    rt.AddLive(c);
    Lifecycle::Refresh(c);
    return c;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent)
{
    Scene& scene = parent ? parent->GetObject().GetScene() : Runtime::Current().Scenes().GetActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

namespace
{
template <class Pred> SceneObject* FindFirst(Pred&& pred)
{
    SceneObject* found = nullptr;
    Runtime::Current().Scenes().ForEachLoadedScene(
        [&](Scene& s)
        {
            // ForEachLoadedScene cannot be stopped early, so this check keeps a match in the
            // persistent scene from replacing one in the active scene.
            if (found) return;
            for (const auto& o : s.Objects())
                if (!o->IsDestroying() && o->ActiveInHierarchy() && pred(*o))
                {
                    found = o.get();
                    return;
                }
        });
    return found;
}
} // namespace

SceneObject* SceneObject::Find(std::string_view name)
{
    return FindFirst([&](const SceneObject& o) { return o.Name() == name; });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag)
{
    return FindFirst([&](const SceneObject& o) { return o.CompareTag(tag); });
}

// Appends to `out` without clearing it, so results of several tags can be gathered in one vector.
void SceneObject::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out)
{
    Runtime::Current().Scenes().ForEachLoadedScene(
        [&](Scene& s)
        {
            for (const auto& o : s.Objects())
                if (!o->IsDestroying() && o->ActiveInHierarchy() && o->CompareTag(tag))
                    out.push_back(o.get());
        });
}

void SceneObject::Destroy(Object* target, float delay)
{
    Runtime::Current().RequestDestroy(target, delay);
}

void SceneObject::DontDestroyOnLoad(SceneObject& object)
{
    // The whole hierarchy moves, so passing a child also keeps its root and siblings alive.
    SceneObject& root = object.GetTransform().Root().GetObject();
    Scene& persistent = Runtime::Current().Scenes().PersistentScene();
    if (&root.GetScene() == &persistent) return;
    root.GetTransform().MoveSubtreeToScene(persistent);
}

SceneObject* SceneObject::Instantiate(const ObjectTemplate& source, Transform* parent)
{
    Scene& scene = parent ? parent->GetObject().GetScene() : Runtime::Current().Scenes().GetActiveScene();
    return source.InstantiateInto(scene, parent);
}

SceneObject* SceneObject::Instantiate(const ObjectTemplate& source, const Vector3& position,
                                      const Quaternion& rotation, Transform* parent)
{
    // The pose is set before the new objects' creation steps run.
    Runtime::LifecycleBatch batch;
    SceneObject* o = Instantiate(source, parent);
    // The pose is in world space even when a parent is given.
    if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
    return o;
}

} // namespace engine
