/*
 * Takes components and objects through their create, enable, disable and destroy steps. Activation
 * flows from PropagateActive through Refresh to Apply, which compares the wanted state with what
 * was already delivered and runs only the missing step. Destruction disables a whole subtree
 * before destroying any of it, then flags the scene for a sweep instead of freeing memory here.
 * State flags change before the matching handler is called, so a handler that re-enters this code
 * sees the new state.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{

void Lifecycle::Refresh(Component& c)
{
    if (c.m_destroyed) return;
    Runtime& rt = *c.m_runtime;
    if (rt.m_batchDepth > 0)
    {
        // Nothing here stops a component from being queued twice. Apply looks only at the current
        // state, so a repeat finds nothing left to do.
        rt.m_pendingRefresh.emplace_back(&c);
        return;
    }
    Apply(c);
}

void Lifecycle::Apply(Component& c)
{
    if (c.m_destroyed) return;
    SceneObject& o = *c.m_object;
    // Creation needs an active object but not an enabled component: a disabled one still gets
    // OnCreate, without OnEnable.
    if (o.m_activeInHierarchy && !c.m_created)
    {
        c.m_created = true;
        c.OnCreate();
        // OnCreate may have destroyed this component, and no enable step may follow that.
        if (c.m_destroyed) return;
    }
    const bool want = o.m_activeInHierarchy && c.m_enabled && c.m_created;
    if (want && !c.m_enableCalled)
    {
        c.m_enableCalled = true;
        c.m_runtime->NoteCallable(c);
        c.OnEnable();
        // Once m_started is set, later activations no longer queue a start.
        if (!c.m_started) QueueStart(c);
    }
    else if (!want && c.m_enableCalled)
    {
        c.m_enableCalled = false;
        c.m_runtime->NoteCallable(c);
        c.OnDisable();
    }
    // Disabling just the component leaves its routines and delayed calls running; an inactive
    // object ends them.
    if (!o.m_activeInHierarchy)
    {
        c.m_runtime->m_routines.StopOwner(&c);
        c.m_runtime->m_delayed.Cancel(&c, {});
    }
}

void Lifecycle::QueueStart(Component& c)
{
    // Keeps a component that is toggled off and on before its start from being queued twice.
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    c.m_runtime->m_startQueue.emplace_back(&c);
}

void Lifecycle::PropagateActive(SceneObject& o, bool parentActive)
{
    const bool now = parentActive && o.m_activeSelf;
    // Children depend on this object only through `now`, so an unchanged value ends the walk. An
    // object with m_activeSelf false stays inactive when its parent activates, and its subtree is
    // not visited.
    if (now == o.m_activeInHierarchy) return;
    o.m_activeInHierarchy = now;
    Ref<SceneObject> guard(&o);
    // Components may add components while we walk: index, and stop if the object dies.
    for (std::size_t i = 0; i < o.m_components.size() && guard; ++i)
        if (o.m_components[i].get() != o.m_transform) Refresh(*o.m_components[i]);
    Transform& t = *o.m_transform;
    for (int i = 0; guard && i < t.ChildCount(); ++i)
        PropagateActive(t.GetChild(i)->GetObject(), now);
}

void Lifecycle::DisableSubtree(SceneObject& o)
{
    for (std::size_t i = 0; i < o.m_components.size(); ++i)
    {
        Component& c = *o.m_components[i];
        if (c.m_destroyed || &c == o.m_transform) continue;
        if (c.m_enableCalled)
        {
            c.m_enableCalled = false;
            c.m_runtime->NoteCallable(c);
            c.OnDisable();
        }
        // Done even for components that were not enabled, since those can still own routines and
        // delayed calls.
        c.m_runtime->m_routines.StopOwner(&c);
        c.m_runtime->m_delayed.Cancel(&c, {});
    }
    Transform& t = *o.m_transform;
    for (int i = 0; i < t.ChildCount(); ++i)
        DisableSubtree(t.GetChild(i)->GetObject());
}

void Lifecycle::Finish(Component& c)
{
    // OnDestroy pairs with OnCreate: a component whose object was never active is finished without
    // either.
    if (c.m_created && !c.m_destroyed)
    {
        c.m_destroyed = true; // before the call: a handler destroying itself again is a no-op
        c.OnDestroy();
    }
    c.m_destroyed = true;
    // Comes after OnDestroy because Invoke still accepts calls made by that handler.
    c.m_runtime->m_routines.StopOwner(&c);
    c.m_runtime->m_delayed.Cancel(&c, {});
    if (c.m_liveIndex != static_cast<std::size_t>(-1))
    {
        c.m_runtime->m_live[c.m_liveIndex] = nullptr;
        c.m_runtime->m_liveCallable[c.m_liveIndex] = 0;
        // Tells the destructor that the live slot has already been given up.
        c.m_liveIndex = static_cast<std::size_t>(-1);
        c.m_runtime->m_liveDirty = true;
    }
    // Released last, so that a Ref to this component still resolves during its OnDestroy.
    c.ReleaseHandle();
}

void Lifecycle::DestroySubtree(SceneObject& o)
{
    // Set before any handler runs, so a DestroyNow on this object from within OnDestroy returns at
    // once.
    o.m_destroyed = true;
    o.m_destroyRequested = true;
    for (std::size_t i = 0; i < o.m_components.size(); ++i)
        if (o.m_components[i].get() != o.m_transform) Finish(*o.m_components[i]);
    Transform& t = *o.m_transform;
    for (int i = 0; i < t.ChildCount(); ++i)
        DestroySubtree(t.GetChild(i)->GetObject());
    // The transform is finished by hand after the children, because the loop above reads its child
    // list and handlers may still need it.
    o.m_transform->m_destroyed = true;
    o.m_transform->ReleaseHandle();
    o.ReleaseHandle();
    o.m_scene->m_needsSweep = true;
}

void Lifecycle::DestroyNow(SceneObject& o)
{
    if (o.m_destroyed) return;
    o.m_destroyRequested = true;
    DisableSubtree(o);
    DestroySubtree(o);
    // Only the root is detached, and only after the handlers have run, so they still find it under
    // its parent.
    o.m_transform->DetachFromParent();
}

void Lifecycle::DestroyNow(Component& c)
{
    if (c.m_destroyed) return;
    // The walks above use m_transform unchecked, so an object must keep it as long as it lives.
    if (&c == &c.m_object->GetTransform())
    {
        Log::Error("A Transform cannot be destroyed on its own; destroy its object (" + c.Name() + ")");
        return;
    }
    c.m_destroyRequested = true;
    if (c.m_enableCalled)
    {
        c.m_enableCalled = false;
        c.m_runtime->NoteCallable(c);
        c.OnDisable();
    }
    Finish(c);
    c.m_object->m_hasDestroyedComponents = true;
    c.m_object->m_scene->m_needsSweep = true;
}

} // namespace engine

namespace engine
{

void Lifecycle::DestroyAll(const std::vector<SceneObject*>& roots)
{
    // Handles replace the raw pointers because a handler may destroy another root in the list;
    // each loop checks again. Roots A and B run as disable A, disable B, destroy A, destroy B.
    std::vector<Ref<SceneObject>> alive(roots.begin(), roots.end());
    for (const Ref<SceneObject>& o : alive)
        if (SceneObject* p = o.Get(); p && !p->m_destroyed)
        {
            p->m_destroyRequested = true;
            DisableSubtree(*p);
        }
    for (const Ref<SceneObject>& o : alive)
        if (SceneObject* p = o.Get(); p && !p->m_destroyed)
        {
            DestroySubtree(*p);
            p->m_transform->DetachFromParent();
        }
}

} // namespace engine
