/*
 * Drives coroutines held in a flat list of entries. Start appends an entry and runs it at once,
 * ResumeDue later walks the list, and both go through Resume, which destroys the frame when the
 * routine has ended or was stopped. Routines may start and stop others while they run, so m_depth
 * counts the calls in progress and Sweep removes dead entries at depth zero; the indices that
 * Resume and ResumeDue hold stay valid that way.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine
{

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    h.promise().owner = owner;
    const RoutineId id{++m_nextId};
    Entry entry{h, Ref<Component>(owner), id};
    // The raw pointer is there for comparing in StopOwner. hasOwner tells a routine without an
    // owner from one whose owner is gone, which ResumeDue stops.
    entry.ownerPtr = owner;
    entry.hasOwner = owner != nullptr;
    m_entries.push_back(entry);
    ++m_depth;
    Resume(m_entries.size() - 1);
    --m_depth;
    const bool alive = IsRunning(id);
    Sweep();
    return alive ? id : RoutineId{};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id)
{
    for (auto& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) const
{
    for (const auto& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

void RoutineScheduler::Stop(RoutineId id)
{
    Entry* e = FindEntry(id);
    if (!e || e->stopped) return;
    e->stopped = true;
    m_dirty = true;
    if (!e->running && e->handle)
    {
        // Copy first: destroying the frame may stop further routines and touch m_entries.
        Routine::Handle h = e->handle;
        e->handle = {};
        h.destroy();
    }
    Sweep();
}

void RoutineScheduler::StopOwner(const Component* owner)
{
    if (!owner || !owner->m_ownsRoutines) return;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].hasOwner && !m_entries[i].stopped && m_entries[i].ownerPtr == owner)
            Stop(m_entries[i].id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    const Entry* e = FindEntry(id);
    return e && !e->stopped;
}

std::size_t RoutineScheduler::Count() const
{
    std::size_t n = 0;
    for (const auto& e : m_entries)
        if (!e.stopped) ++n;
    return n;
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p) const
{
    const Clock& clock = Runtime::Current().GetClock();
    // A routine with suspendFrame 10 is not due before frame 11, even if its wait is already over.
    if (clock.frameCount <= p.suspendFrame) return false;
    switch (p.wait.kind)
    {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
        return true;
    case RoutineWait::Kind::Seconds:
        return clock.time >= p.wait.until;
    case RoutineWait::Kind::UnscaledSeconds:
        return clock.unscaledTime >= p.wait.until;
    case RoutineWait::Kind::Until:
        return p.wait.predicate(p.wait.context);
    case RoutineWait::Kind::Child:
        // An id that is no longer in the list counts as ended, so a swept child does not block its
        // parent.
        return !IsRunning(p.wait.child);
    }
    return true;
}

void RoutineScheduler::Resume(std::size_t index)
{
    Routine::Handle h = m_entries[index].handle;
    m_entries[index].running = true;
    ++m_depth;
    h.resume();
    --m_depth;
    Entry& e = m_entries[index]; // the vector may have grown while the routine ran
    e.running = false;
    // The frame still exists here because Stop leaves a running routine's handle alone. The entry
    // gives up the handle before destroy, since destructors in the frame may call back into the
    // scheduler.
    if (h.done() || e.stopped)
    {
        e.stopped = true;
        e.handle = {};
        m_dirty = true;
        h.destroy();
    }
}

void RoutineScheduler::ResumeDue()
{
    ++m_depth;
    // Routines started during the walk lie beyond count; Start has already run them to their first
    // wait.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Entry& e = m_entries[i];
        if (e.stopped || e.running || !e.handle) continue;
        if (e.hasOwner)
        {
            Component* owner = e.owner.Get();
            // An inactive owner ends the routine for good; it is not paused.
            if (!owner || !owner->GetObject().ActiveInHierarchy())
            {
                Stop(e.id);
                continue;
            }
        }
        if (IsDue(e.handle.promise())) Resume(i);
    }
    --m_depth;
    Sweep();
}

void RoutineScheduler::Sweep()
{
    if (m_depth > 0 || !m_dirty) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.stopped && !e.running && !e.handle; });
    m_dirty = false;
}

void RoutineScheduler::Clear()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].handle && !m_entries[i].running)
        {
            Routine::Handle h = m_entries[i].handle;
            m_entries[i].handle = {};
            m_entries[i].stopped = true;
            h.destroy();
        }
    // A Resume further up the stack still reads its entry by index after the routine returns, so
    // the list is kept then.
    if (m_depth == 0) m_entries.clear();
}

} // namespace engine
