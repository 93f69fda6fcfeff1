/*
 * Holds the current runtime and runs its frame. Step fixes the order in which components, modules,
 * routines, delayed calls and destructions get their turn. Components sit in m_live, with a
 * parallel array of callable flags and three lists of indices into it; RunCalls walks one list and
 * thins it as it goes. Destroying is deferred: RequestDestroy queues, FlushDestroyed carries out,
 * and SweepLive then closes the gaps and rebuilds the lists, which a running walk detects through
 * m_liveSweeps.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{
namespace
{
Runtime* g_current = nullptr;
} // namespace

Runtime::Runtime() : m_scenes(std::make_unique<SceneManager>())
{
    m_previous = g_current;
    g_current = this;
}

Runtime::~Runtime()
{
    Runtime* outer = g_current;
    g_current = this; // destruction steps may read the clock or the modules
    // Scenes go first, while routines, delayed calls and modules still exist for the destruction
    // steps. FlushDestroyed also needs m_scenes, so the reset comes after it.
    m_scenes->UnloadAll();
    FlushDestroyed();
    m_routines.Clear();
    m_delayed.Clear();
    m_scenes.reset();
    while (!m_modules.empty())
        m_modules.pop_back(); // newest first: later modules may use earlier ones
    g_current = (outer == this) ? m_previous : outer;
}

void Runtime::RequestQuit()
{
    Current().m_quitRequested = true;
}

Runtime& Runtime::Current()
{
    if (!g_current)
    {
        // Code that runs without a runtime (a stray static call) still gets a working one.
        static Runtime* fallback = new Runtime();
        Log::Warning("No runtime was made; using a default one");
        // The static is built once; this line makes it current again if g_current has become null
        // since.
        g_current = fallback;
    }
    return *g_current;
}

bool Runtime::HasCurrent()
{
    return g_current != nullptr;
}

void Runtime::Step(float unscaledDt)
{
    m_inFrame = true;
    const float dt = m_clock.Advance(unscaledDt);
    RunStage(FrameStage::Input, dt);
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    RunStage(FrameStage::Update, dt);
    m_routines.ResumeDue();
    m_delayed.RunDue();
    RunTimedDestroys();
    RunStage(FrameStage::LateUpdate, dt);
    RunLateUpdates();
    RunStage(FrameStage::Pose, dt);
    RunStage(FrameStage::Render, dt);
    FlushDestroyed();
    RunStage(FrameStage::EndOfFrame, dt);
    // Lowered before EndOfFrame so that LoadScene called from a scene load's own callbacks loads
    // at once instead of being stored for a later frame end.
    m_inFrame = false;
    m_scenes->EndOfFrame();
}

void Runtime::RunStage(FrameStage stage, float dt)
{
    // Walks by index because OnStage may create a module through Module<T>(), which grows the
    // vector; the new one still gets this stage.
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        m_modules[i].module->OnStage(stage, dt);
}

void Runtime::NotifySceneBuilt(Scene& scene)
{
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        m_modules[i].module->OnSceneBuilt(scene);
}

void Runtime::NotifySceneUnloaded(Scene& scene)
{
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        m_modules[i].module->OnSceneUnloaded(scene);
}

void Runtime::RunFixedSteps()
{
    const double step = m_clock.fixedDeltaTime;
    m_clock.fixedTimeAccumulator += m_clock.deltaTime;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    // The small tolerance keeps rounding from delaying a step that is due.
    while (m_clock.fixedTimeAccumulator + 1e-9 >= step)
    {
        // With a step of 0.02, a limit of 8 and 0.2 accumulated, eight steps leave 0.04, which is
        // dropped.
        if (steps == maxFixedStepsPerFrame)
        {
            m_clock.fixedTimeAccumulator = 0; // drop the backlog rather than spiral
            break;
        }
        m_clock.fixedTimeAccumulator -= step;
        m_clock.inFixedStep = true;
        RunCalls(
            m_fixedUpdateCalls, [](const Component& c) { return c.m_wantsFixedUpdate; },
            [](Component& c) { c.OnFixedUpdate(); });
        RunStage(FrameStage::FixedStep, static_cast<float>(step));
        m_clock.inFixedStep = false;
        ++steps;
    }
}

void Runtime::RunStarts()
{
    // Components made during these steps start next frame.
    std::vector<Ref<Component>> due;
    due.swap(m_startQueue);
    for (const Ref<Component>& ref : due)
    {
        Component* c = ref.Get();
        if (!c || c->m_destroyed) continue;
        c->m_startQueued = false;
        if (c->m_started) continue;
        if (c->m_enableCalled)
        {
            // Set before OnStart and, in Step, ahead of RunUpdates, so a component can get its
            // first update in the frame it starts.
            c->m_started = true;
            NoteCallable(*c);
            c->OnStart();
        }
    }
    // When OnStart has queued more components, swapping would move them into due and lose them.
    if (m_startQueue.empty())
    {
        due.clear();
        m_startQueue.swap(due); // keep the capacity
    }
}

template <class Wants, class Call>
void Runtime::RunCalls(std::vector<std::size_t>& calls, Wants wants, Call call)
{
    // Components made during the walk are appended and wait for the next one.
    const std::size_t count = calls.size();
    const std::uint64_t sweeps = m_liveSweeps;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        const std::size_t index = calls[k];
        if (!m_liveCallable[index])
        {
            if (m_live[index]) calls[kept++] = index; // waits, asleep or pooled
            continue;
        }
        // The flag is read after the call, when the component is in the cache anyway: a
        // component without the step clears it in the base version and leaves the list here.
        Component* c = m_live[index];
        // A set callable flag must mean a filled slot: c is not tested for null here.
        call(*c);
        // The remaining components miss this pass; going on would apply old positions to a rebuilt
        // list.
        if (m_liveSweeps != sweeps) return; // the lists were made again under the walk
        // The slot is compared first, so that wants does not read a component that left m_live
        // during its call.
        if (m_live[index] == c && wants(*c)) calls[kept++] = index;
    }
    // Closes the gap but keeps entries appended during the walk: from 0, 1, 2, 3 with 1 dropped
    // and 4 appended, 0, 2, 3, 4 remains.
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(kept),
                calls.begin() + static_cast<std::ptrdiff_t>(count));
}

void Runtime::RunUpdates()
{
    RunCalls(
        m_updateCalls, [](const Component& c) { return c.m_wantsUpdate; },
        [](Component& c) { c.OnUpdate(); });
}

void Runtime::RunLateUpdates()
{
    RunCalls(
        m_lateUpdateCalls, [](const Component& c) { return c.m_wantsLateUpdate; },
        [](Component& c) { c.OnLateUpdate(); });
}

void Runtime::AddLive(Component& c)
{
    c.m_liveIndex = m_live.size();
    m_live.push_back(&c);
    m_liveCallable.push_back(0);
    // NoteCallable ignores an index outside m_liveCallable, so the flag array has to grow first.
    NoteCallable(c);
    m_updateCalls.push_back(c.m_liveIndex);
    m_lateUpdateCalls.push_back(c.m_liveIndex);
    m_fixedUpdateCalls.push_back(c.m_liveIndex);
}

void Runtime::RequestDestroy(Object* target, float delay)
{
    if (!target || !IsAlive(target)) return;
    if (delay > 0)
    {
        // The target is not marked as requested yet, so an immediate request may still overtake
        // this one; RunTimedDestroys drops the entry once the target is gone.
        m_timedDestroys.push_back({Ref<Object>(target), m_clock.time + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target))
    {
        if (o->m_destroyRequested) return;
        o->m_destroyRequested = true;
    }
    else if (auto* c = dynamic_cast<Component*>(target))
    {
        if (c->m_destroyRequested) return;
        c->m_destroyRequested = true;
    }
    else
    {
        Log::Warning("Destroy: only scene objects and components are destroyed this way");
        return;
    }
    m_destroyQueue.emplace_back(target);
}

void Runtime::RunTimedDestroys()
{
    if (m_timedDestroys.empty()) return;
    std::erase_if(m_timedDestroys,
                  [this](TimedDestroy& d)
                  {
                      if (!d.target) return true;
                      if (m_clock.time < d.due) return false;
                      // Delay 0 leads to m_destroyQueue, so m_timedDestroys does not grow while
                      // erase_if walks it.
                      RequestDestroy(d.target.Get(), 0);
                      return true;
                  });
}

void Runtime::FlushDestroyed()
{
    // Destruction steps may ask for more destructions: run until none is left.
    while (!m_destroyQueue.empty())
    {
        std::vector<Ref<Object>> batch;
        batch.swap(m_destroyQueue);
        for (const Ref<Object>& ref : batch)
        {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target))
                Lifecycle::DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(target))
                Lifecycle::DestroyNow(*c);
        }
    }
    m_scenes->ForEachLoadedScene([](Scene& s) { s.SweepDestroyed(); });
    SweepLive();
}

void Runtime::SweepLive()
{
    if (!m_liveDirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_live.size(); ++i)
    {
        // Keeps the order of the filled slots: A, null, B becomes A, B, and B's index goes from 2
        // to 1.
        if (Component* c = m_live[i])
        {
            c->m_liveIndex = out;
            m_liveCallable[out] = m_liveCallable[i];
            m_live[out++] = c;
        }
    }
    m_live.resize(out);
    m_liveCallable.resize(out);
    m_liveDirty = false;
    ++m_liveSweeps;
    // The indices moved: list again who still wants each step.
    m_updateCalls.clear();
    m_lateUpdateCalls.clear();
    m_fixedUpdateCalls.clear();
    for (std::size_t i = 0; i < m_live.size(); ++i)
    {
        const Component& c = *m_live[i];
        if (c.m_wantsUpdate) m_updateCalls.push_back(i);
        if (c.m_wantsLateUpdate) m_lateUpdateCalls.push_back(i);
        if (c.m_wantsFixedUpdate) m_fixedUpdateCalls.push_back(i);
    }
}

Runtime::LifecycleBatch::LifecycleBatch()
{
    ++Runtime::Current().m_batchDepth;
}

Runtime::LifecycleBatch::~LifecycleBatch()
{
    // Current() must give the same runtime here as in the constructor, or the depth is raised in
    // one and lowered in another.
    Runtime& rt = Runtime::Current();
    if (--rt.m_batchDepth > 0) return;
    std::vector<Ref<Component>> pending;
    // Swapped out so that a change to m_pendingRefresh during Apply cannot disturb this loop.
    pending.swap(rt.m_pendingRefresh);
    for (const Ref<Component>& ref : pending)
        if (Component* c = ref.Get()) Lifecycle::Apply(*c);
}

} // namespace engine
