#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine
{

/// An ordered list of handlers, run in registration order. A handler registered with an owner
/// is never called once that owner is destroyed (it is swept out instead).
template <class... Args> class CallbackList
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint32_t;

    /// Appends a handler; `owner` (may be null) ties its life to an object. Returns an id for Remove.
    Id Add(Object* owner, Handler fn)
    {
        m_entries.push_back(Entry{Ref<Object>(owner), owner != nullptr, std::move(fn), ++m_nextId, false});
        return m_nextId;
    }
    /// Makes room for `count` handlers, so adding up to that many later does not allocate.
    void Reserve(std::size_t count) { m_entries.reserve(count); }
    /// Removes the handler with this id; unknown ids are ignored.
    void Remove(Id id)
    {
        for (auto& e : m_entries)
            if (e.id == id && !e.removed) MarkRemoved(e);
        Sweep();
    }
    /// Removes every handler owned by `owner`.
    void RemoveOwner(const Object* owner)
    {
        for (auto& e : m_entries)
            if (e.hasOwner && e.owner.Get() == owner && !e.removed) MarkRemoved(e);
        Sweep();
    }
    /// Runs the handlers present when the call starts; an empty list does nothing.
    void Invoke(Args... args)
    {
        ++m_depth;
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count && i < m_entries.size(); ++i)
        {
            Entry& e = m_entries[i];
            if (e.removed) continue;
            if (e.hasOwner && !e.owner)
            {
                MarkRemoved(e);
                continue;
            }
            Handler fn = e.fn; // the handler may remove itself while it runs
            fn(args...);
        }
        --m_depth;
        Sweep();
    }
    /// Number of live handlers (dead owners excluded).
    std::size_t Count() const
    {
        std::size_t n = 0;
        for (auto& e : m_entries)
            if (!e.removed && (!e.hasOwner || e.owner)) ++n;
        return n;
    }
    void Clear()
    {
        for (auto& e : m_entries)
            MarkRemoved(e);
        Sweep();
    }

private:
    struct Entry
    {
        Ref<Object> owner;
        bool hasOwner;
        Handler fn;
        Id id;
        bool removed;
    };
    void MarkRemoved(Entry& e)
    {
        e.removed = true;
        m_dirty = true;
    }
    void Sweep()
    {
        if (m_depth > 0 || !m_dirty) return;
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
        m_dirty = false;
    }

    std::vector<Entry> m_entries;
    Id m_nextId = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

} // namespace engine
