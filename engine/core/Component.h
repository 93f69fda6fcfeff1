#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine
{

class SceneObject;
class Transform;
class Collider;
class Runtime;
struct Collision;

/// A behaviour attached to a SceneObject. Lifecycle (each step a virtual below):
/// OnCreate once when its object is first active; OnEnable at every activation; OnStart once before
/// its first OnUpdate; OnFixedUpdate per fixed step; OnUpdate then OnLateUpdate per frame;
/// OnDisable at every deactivation and before destruction; OnDestroy last.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to.
    SceneObject& GetObject() const { return *m_object; }
    /// The object's transform.
    Transform& GetTransform() const;
    /// The object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;
    /// The object's tag.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    /// The component's own enabled flag.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls `fn` after `delay` scaled seconds, under `name` (for CancelInvoke / IsInvoking).
    void Invoke(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `rate` scaled seconds.
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    /// Cancels this component's delayed calls with `name`, or all of them when `name` is empty.
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name = {}) const;

    /// Physics callbacks, delivered after the physics step to the components of both objects.
    /// The base versions mark the component, so the physics stops tracking contacts nobody hears.
    virtual void OnTriggerEnter(Collider& other)
    {
        (void)other;
        m_wantsTriggerEnter = false;
    }
    virtual void OnTriggerExit(Collider& other)
    {
        (void)other;
        m_wantsTriggerExit = false;
    }
    virtual void OnCollisionEnter(const Collision& collision)
    {
        (void)collision;
        m_wantsCollisionEnter = false;
    }
    /// False once a trigger report reached the base versions of both trigger callbacks.
    bool WantsTriggers() const { return m_wantsTriggerEnter || m_wantsTriggerExit; }
    /// False once a collision report reached the base OnCollisionEnter.
    bool WantsCollisions() const { return m_wantsCollisionEnter; }

    /// True once destruction was requested.
    bool IsDestroying() const { return m_destroyRequested; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The base versions mark the component so the frame loop stops calling it.
    virtual void OnUpdate() { m_wantsUpdate = false; }
    virtual void OnLateUpdate() { m_wantsLateUpdate = false; }
    virtual void OnFixedUpdate() { m_wantsFixedUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;
    friend class Lifecycle;
    friend class RoutineScheduler;

    SceneObject* m_object = nullptr;
    // The object's transform, kept here so reaching it does not touch the object.
    Transform* m_transform = nullptr;
    Runtime* m_runtime = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    // Set by its first routine: stopping the routines of one that never started any (most of a
    // scene's components, as it unloads) needs no look through the scheduler.
    bool m_ownsRoutines = false;
    bool m_wantsUpdate = true;
    bool m_wantsLateUpdate = true;
    bool m_wantsFixedUpdate = true;
    bool m_wantsTriggerEnter = true;
    bool m_wantsTriggerExit = true;
    bool m_wantsCollisionEnter = true;
    std::size_t m_liveIndex = static_cast<std::size_t>(-1);
};

} // namespace engine

// Templates above are defined after SceneObject.
#include "engine/core/SceneObject.h"
