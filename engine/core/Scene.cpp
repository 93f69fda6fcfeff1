/*
 * Owns a scene's objects in one ordered list. CreateObject adds to it, Release and Adopt hand an
 * object from one scene to another, and SweepDestroyed frees the objects and components that were
 * marked as destroyed earlier.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene()
{
    while (!m_objects.empty())
        m_objects.pop_back();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent)
{
    // The new object goes to its parent's scene, so the two do not end up with different owners.
    if (parent && &parent->GetObject().GetScene() != this)
        return parent->GetObject().GetScene().CreateObject(std::move(name), parent);
    m_objects.push_back(std::make_unique<SceneObject>(std::move(name), *this));
    SceneObject* o = m_objects.back().get();
    if (parent) o->GetTransform().SetParent(parent, false);
    return o;
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const
{
    for (const auto& o : m_objects)
        if (!o->IsDestroying() && !o->GetTransform().Parent()) out.push_back(o.get());
}

void Scene::Adopt(std::unique_ptr<SceneObject> object)
{
    object->m_scene = this;
    m_objects.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object)
{
    auto it =
        std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == &object; });
    // Null means that this scene does not own the object. On success m_scene still points here
    // until Adopt changes it.
    if (it == m_objects.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    m_objects.erase(it);
    return out;
}

void Scene::SweepDestroyed()
{
    if (!m_needsSweep) return;
    m_needsSweep = false;
    for (auto& o : m_objects)
    {
        // Destroyed objects are skipped because the last step frees them together with their
        // components.
        if (o->m_destroyed || !o->m_hasDestroyedComponents) continue;
        o->m_hasDestroyedComponents = false;
        std::erase_if(o->m_components, [](const std::unique_ptr<Component>& c) { return c->m_destroyed; });
    }
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_destroyed; });
}

} // namespace engine
