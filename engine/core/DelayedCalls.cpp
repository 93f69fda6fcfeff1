/*
 * Keeps a flat list of timed callbacks, matched by owner and name, and fires the due ones on each
 * RunDue pass. Cancel only flags entries; the outermost pass erases them at its end, so callbacks
 * may add or cancel calls while the list is being walked.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine
{

void DelayedCalls::Add(Component* owner, std::string name, float delay, float repeat,
                       std::function<void()> fn)
{
    const Clock& clock = Runtime::Current().GetClock();
    // A negative delay counts as 0. The stored frame number keeps even a zero delay from firing in
    // the frame that added it.
    m_entries.push_back(Entry{Ref<Component>(owner), owner, std::move(name),
                              clock.time + std::max(0.0f, delay), repeat, clock.frameCount, std::move(fn)});
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name)
{
    for (auto& e : m_entries)
        if (e.ownerPtr == owner && (name.empty() || e.name == name)) e.cancelled = true;
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e)
                       { return !e.cancelled && e.ownerPtr == owner && (name.empty() || e.name == name); });
}

void DelayedCalls::RunDue()
{
    const Clock& clock = Runtime::Current().GetClock();
    ++m_depth;
    // The count is fixed up front, so calls added by a callback wait for a later pass.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_entries[i].cancelled) continue;
        Component* owner = m_entries[i].owner.Get();
        if (!owner || !owner->GetObject().ActiveInHierarchy())
        {
            // An inactive owner loses its calls for good; they are not paused.
            m_entries[i].cancelled = true;
            continue;
        }
        if (clock.time < m_entries[i].due || clock.frameCount <= m_entries[i].addedFrame) continue;
        // Move the call out: it may add calls (growing the vector) or cancel itself.
        std::function<void()> fn = std::move(m_entries[i].fn);
        const float repeat = m_entries[i].repeat;
        if (repeat <= 0) m_entries[i].cancelled = true;
        fn();
        // Looked up again by index, because fn may have grown the vector and moved its entries.
        Entry& e = m_entries[i];
        if (repeat > 0 && !e.cancelled)
        {
            e.fn = std::move(fn);
            // Stepping from the due time avoids drift: due 2.0 with repeat 0.5, fired at 2.1,
            // gives 2.5 and not 2.6.
            e.due += repeat;
            e.addedFrame = clock.frameCount;
        }
    }
    --m_depth;
    // A nested pass must not erase, since that would shift the indices the outer loop still uses.
    if (m_depth == 0) std::erase_if(m_entries, [](const Entry& e) { return e.cancelled; });
}

void DelayedCalls::Clear()
{
    m_entries.clear();
}

std::size_t DelayedCalls::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

} // namespace engine
