#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{

class Component;

/// Runs the timed routines of one runtime: started at once up to their first wait, resumed once
/// per frame when their wait is over, stopped with their owner.
class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts `routine` for `owner` (runs it up to its first wait). Empty id if it ended at once.
    RoutineId Start(Component* owner, Routine routine);
    /// Stops one routine (safe from inside itself: it is freed once it suspends).
    void Stop(RoutineId id);
    /// Stops every routine `owner` started.
    void StopOwner(const Component* owner);
    /// True while the routine has not ended or been stopped.
    bool IsRunning(RoutineId id) const;
    /// Resumes every routine whose wait is over (the frame's routine step).
    void ResumeDue();
    /// Routines alive now.
    std::size_t Count() const;
    /// Stops everything (runtime shutdown).
    void Clear();

private:
    struct Entry
    {
        Routine::Handle handle;
        Ref<Component> owner;
        RoutineId id;
        const Component* ownerPtr = nullptr;
        bool hasOwner = false;
        bool stopped = false;
        bool running = false;
    };
    Entry* FindEntry(RoutineId id);
    const Entry* FindEntry(RoutineId id) const;
    bool IsDue(const Routine::promise_type& p) const;
    void Resume(std::size_t index);
    void Sweep();

    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

} // namespace engine
