/*
 * Ties a component to its object and runtime. Name and tag calls forward to the owning object,
 * while routines and delayed calls go to runtime services with `this` as the owner key. Apart from
 * the destructor, the code uses m_object and m_runtime unchecked, so a component must be attached
 * before these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{

Component::~Component()
{
    // Freed without destruction steps (a scene that failed to build, runtime shutdown).
    if (m_runtime && m_liveIndex != static_cast<std::size_t>(-1))
    {
        // Finish resets m_liveIndex to -1, so this runs only when that step was skipped. Emptying
        // the slot rather than erasing it keeps the indices held by other components valid.
        m_runtime->m_live[m_liveIndex] = nullptr;
        m_runtime->m_liveCallable[m_liveIndex] = 0;
        m_runtime->m_liveDirty = true;
    }
}

const std::string& Component::Name() const
{
    return m_object->Name();
}
void Component::SetName(std::string name)
{
    m_object->SetName(std::move(name));
}
const std::string& Component::Tag() const
{
    return m_object->Tag();
}
bool Component::CompareTag(std::string_view tag) const
{
    return m_object->CompareTag(tag);
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Lifecycle::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const
{
    // Reads the record of the enable step, not the flags, so during a batch the answer stays the
    // old one until the queued refresh is applied.
    return m_enableCalled && !m_destroyed;
}

RoutineId Component::StartRoutine(Routine routine)
{
    if (!m_object->ActiveInHierarchy() || m_destroyed)
    {
        Log::Warning("A routine cannot start on an inactive object (" + Name() + ")");
        return {};
    }
    m_ownsRoutines = true;
    return m_runtime->m_routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id)
{
    m_runtime->m_routines.Stop(id);
}
void Component::StopAllRoutines()
{
    m_runtime->m_routines.StopOwner(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn)
{
    // A repeat of 0 makes RunDue cancel the entry when it fires.
    m_runtime->m_delayed.Add(this, std::move(name), delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn)
{
    m_runtime->m_delayed.Add(this, std::move(name), delay, rate, std::move(fn));
}

void Component::CancelInvoke(std::string_view name)
{
    m_runtime->m_delayed.Cancel(this, name);
}
bool Component::IsInvoking(std::string_view name) const
{
    return m_runtime->m_delayed.IsPending(this, name);
}

} // namespace engine
