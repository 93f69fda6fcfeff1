#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine
{

class Component;
class SceneObject;

/// One running game world: clock, scenes, components, routines, delayed calls and modules.
/// Making one makes it current (tests make one per case); the previous one is current again when
/// it is destroyed. One frame (Step):
/// input → fixed steps (components, then physics) → first-frame steps due → per-frame steps →
/// Update stage → routines → delayed calls → LateUpdate stage (tweens) → late steps → poses → render →
/// deferred destructions → end of frame (scene loads).
class Runtime
{
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    Clock& GetClock() { return m_clock; }
    SceneManager& Scenes() { return *m_scenes; }
    RoutineScheduler& Routines() { return m_routines; }
    DelayedCalls& Delayed() { return m_delayed; }

    /// Runs one frame of `unscaledDt` seconds (capped at Time::k_MaxFrameTime).
    void Step(float unscaledDt);
    /// True while Step runs.
    bool InFrame() const { return m_inFrame; }
    /// Asks the current runtime's main loop to end after the current frame; every scene then
    /// unloads (disable steps run) and the process exits 0.
    static void RequestQuit();
    /// True once a quit was asked for.
    bool QuitRequested() const { return m_quitRequested; }
    /// Most fixed steps one frame may run; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 8;

    /// The module of type T, made on first use.
    template <class T> T& Module()
    {
        if (T* m = FindModule<T>()) return *m;
        auto m = std::make_unique<T>();
        T& ref = *m;
        m_modules.push_back({TypeKey<T>(), std::move(m)});
        return ref;
    }
    template <class T> T* FindModule() const
    {
        for (const auto& e : m_modules)
            if (e.key == TypeKey<T>()) return static_cast<T*>(e.module.get());
        return nullptr;
    }
    void RunStage(FrameStage stage, float dt);
    void NotifySceneBuilt(Scene& scene);
    void NotifySceneUnloaded(Scene& scene);

    /// First active and enabled component of type T in the loaded scenes.
    template <class T> T* FindComponent() const
    {
        for (Component* c : m_live)
            if (c && c->IsActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> void FindComponents(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (Component* c : m_live)
            if (c && !c->IsDestroying() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }

    /// Destroys now whatever waits for the end of the frame (tests call it between frames).
    void FlushDestroyed();
    /// Schedules destruction of a SceneObject or Component.
    void RequestDestroy(Object* target, float delay);

    /// While one exists, creation and enable steps of new or activated objects wait; when the last
    /// one ends they run, in the order they were asked for (used by scene loads and Instantiate).
    class LifecycleBatch
    {
    public:
        LifecycleBatch();
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;
    };

private:
    friend class Lifecycle;
    friend class SceneObject;
    friend class Component;

    template <class T> static std::size_t TypeKey()
    {
        static const char key = 0;
        return reinterpret_cast<std::size_t>(&key);
    }
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunTimedDestroys();
    void SweepLive();
    void AddLive(Component& c);
    // Keeps m_liveCallable in step with the component's started and enabled flags.
    void NoteCallable(const Component& c)
    {
        if (c.m_liveIndex < m_liveCallable.size())
            m_liveCallable[c.m_liveIndex] = c.m_started && c.m_enableCalled;
    }
    template <class Wants, class Call> void RunCalls(std::vector<std::size_t>& calls, Wants wants, Call call);

    struct ModuleEntry
    {
        std::size_t key;
        std::unique_ptr<RuntimeModule> module;
    };
    struct TimedDestroy
    {
        Ref<Object> target;
        double due;
    };

    Clock m_clock;
    std::unique_ptr<SceneManager> m_scenes;
    RoutineScheduler m_routines;
    DelayedCalls m_delayed;
    std::vector<ModuleEntry> m_modules;
    std::vector<Component*> m_live;
    // Per entry of m_live: started and enabled. Pooled and inactive components stay in the step
    // lists; this dense copy of their flags lets the walk pass them without touching them.
    std::vector<std::uint8_t> m_liveCallable;
    // Indices in m_live of the components that may still want each step, in m_live's order: a
    // component that turns out to have no such step leaves its list for good.
    std::vector<std::size_t> m_updateCalls, m_lateUpdateCalls, m_fixedUpdateCalls;
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Component>> m_pendingRefresh;
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<TimedDestroy> m_timedDestroys;
    Runtime* m_previous = nullptr;
    int m_batchDepth = 0;
    bool m_inFrame = false;
    bool m_liveDirty = false;
    std::uint64_t m_liveSweeps = 0;
    bool m_quitRequested = false;
};

} // namespace engine
