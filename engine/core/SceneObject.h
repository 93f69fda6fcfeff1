#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Scene;
class Transform;
class ObjectTemplate;

/// An object in a scene: a name, tag, layer, active flag, a Transform and further components.
/// Objects are created through Scene::CreateObject / SceneObject::Create / Instantiate and owned by
/// their scene; keep Ref<SceneObject> across frames, never raw pointers.
class SceneObject : public Object
{
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject() override;

    /// The object's transform (always its first component).
    Transform& GetTransform() const { return *m_transform; }
    Scene& GetScene() const { return *m_scene; }

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer 0..31 (physics filters on it).
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself and all its parents.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates the object; enable/disable steps run for the affected subtree.
    void SetActive(bool active);

    /// Adds a component of type T (constructed with `args`) and runs its creation steps when active.
    template <class T, class... A> T& AddComponent(A&&... args)
    {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    /// Adds an already made component (the data layer's factories use this).
    Component& AddComponent(std::unique_ptr<Component> component);

    /// First component of type T on this object, or nullptr (destroyed ones excluded).
    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// First component of type T on this object or its descendants (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// First component of type T on this object or its ancestors.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    /// Changes whenever a component is added: lets a lookup be cached until then.
    std::uint32_t ComponentsVersion() const { return m_componentsVersion; }
    /// Changes whenever a component is added to any object: caches of many objects check this first.
    static std::uint32_t AnyComponentsVersion() { return s_anyComponentsVersion; }
    /// Changes whenever some object's layer is set: until it does, no layer needs looking at.
    static std::uint32_t AnyLayerVersion() { return s_anyLayerVersion; }
    /// True once destruction was requested.
    bool IsDestroying() const { return m_destroyRequested; }

    /// A new active object in the active scene, under `parent` when given.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    /// First active object with this name in the loaded scenes; nullptr if none.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out);
    /// Destroys a SceneObject (with its children) or a Component at the end of the frame,
    /// or after `delay` scaled seconds.
    static void Destroy(Object* target, float delay = 0);
    /// Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(SceneObject& object);
    /// Instantiates a template in the active scene (or the parent's scene) under `parent`.
    static SceneObject* Instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
    static SceneObject* Instantiate(const ObjectTemplate& source, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent = nullptr);

private:
    friend class Scene;
    friend class Transform;
    friend class Runtime;
    friend class Lifecycle;

    // The transform type is a template parameter so these compile before Transform is complete.
    template <class T, class Tr> static T* FindInSubtree(const Tr& t, bool includeInactive);
    template <class T, class Tr> static T* FindInParents(const Tr* t);
    template <class T, class Tr>
    static void CollectInSubtree(const Tr& t, std::vector<T*>& out, bool includeInactive);

    Scene* m_scene;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_componentsVersion = 0;
    static inline std::uint32_t s_anyComponentsVersion = 0;
    static inline std::uint32_t s_anyLayerVersion = 0;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    bool m_hasDestroyedComponents = false;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine
{

template <class T, class Tr> T* SceneObject::FindInSubtree(const Tr& t, bool includeInactive)
{
    const SceneObject& o = t.GetObject();
    if (!includeInactive && !o.ActiveInHierarchy()) return nullptr;
    if (T* c = o.GetComponent<T>()) return c;
    for (int i = 0; i < t.ChildCount(); ++i)
        if (T* c = FindInSubtree<T>(*t.GetChild(i), includeInactive)) return c;
    return nullptr;
}
template <class T, class Tr>
void SceneObject::CollectInSubtree(const Tr& t, std::vector<T*>& out, bool includeInactive)
{
    const SceneObject& o = t.GetObject();
    if (!includeInactive && !o.ActiveInHierarchy()) return;
    o.GetComponents<T>(out);
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectInSubtree<T>(*t.GetChild(i), out, includeInactive);
}
template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    return FindInSubtree<T>(*m_transform, includeInactive);
}
template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    CollectInSubtree<T>(*m_transform, out, includeInactive);
}
template <class T, class Tr> T* SceneObject::FindInParents(const Tr* t)
{
    for (; t; t = t->Parent())
        if (T* c = t->GetObject().template GetComponent<T>()) return c;
    return nullptr;
}
template <class T> T* SceneObject::GetComponentInParent() const
{
    return FindInParents<T>(m_transform);
}

// Inline: components reach their transform many times a frame.
inline Transform& Component::GetTransform() const
{
    return *m_transform;
}

template <class T> T* Component::GetComponent() const
{
    return m_object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const
{
    return m_object->GetComponentInParent<T>();
}

} // namespace engine
