#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace game
{

// "game::AudioManager" -> "AudioManager": the name of the object Instance() makes when none exists.
std::string SingletonObjectName(const std::type_info& type);

// Base of the scene services reached from anywhere: the first instance of a scene keeps the slot,
// later duplicates remove their whole object, and reading an empty slot finds or makes one.
template <class T> class AbstractSingleton : public engine::Component
{
public:
    // The live instance, or null; never makes one (for observers such as the report).
    static T* Existing()
    {
        if (T* current = s_Instance.Get()) return current;
        return FindLive();
    }
    static T* Instance()
    {
        if (T* current = s_Instance.Get()) return current;
        s_Instance.Reset(FindLive());
        if (!s_Instance)
        {
            engine::SceneObject* obj = engine::SceneObject::Create(SingletonObjectName(typeid(T)));
            T& made = obj->AddComponent<T>();
            s_Instance.Reset(&made);
        }
        return s_Instance.Get();
    }

protected:
    // Deriving classes that override it call this first.
    void OnCreate() override
    {
        T* self = static_cast<T*>(this);
        // The slot may already hold this very instance, filled by a lookup before its creation step.
        if (T* current = s_Instance.Get(); current && current != self)
        {
            engine::SceneObject::Destroy(&GetObject());
            return;
        }
        s_Instance.Reset(self);
    }

    inline static engine::Ref<T> s_Instance;

private:
    // Walks the scenes rather than the live list, so an instance whose creation step is still
    // pending (mid scene load) is found instead of a second one being made.
    static T* FindLive()
    {
        T* found = nullptr;
        engine::SceneManager::Current().ForEachLoadedScene(
            [&found](engine::Scene& scene)
            {
                for (const auto& obj : scene.Objects())
                {
                    if (found) return;
                    if (obj->IsDestroying() || !obj->ActiveInHierarchy()) continue;
                    if (T* c = obj->template GetComponent<T>(); c && c->Enabled()) found = c;
                }
            });
        return found;
    }
};

} // namespace game
