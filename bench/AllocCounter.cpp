/*
 * Replaces the global operator new and delete with versions over malloc and free that bump one
 * process-wide counter. A scope keeps the counter's value from its start and later reports the
 * difference. While tracing is on, operator new also writes its call stack to stderr.
 */
#include "bench/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
// Per-thread guard: an allocation made while a trace is being written comes back through operator
// new, and would recurse without it.
thread_local bool t_inTrace = false;

// Where an allocation inside a traced scope comes from, on stderr (no allocation of its own).
void TraceAllocation(std::size_t size)
{
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}
} // namespace

std::uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

AllocationScope::AllocationScope() : m_start(AllocationCount())
{
    if (!std::getenv("METRO_BENCH_ALLOC_TRACE")) return;
    // The first backtrace loads its unwinder, which allocates: done before the scope counts.
    void* frame[1];
    backtrace(frame, 1);
    m_start = AllocationCount();
    g_tracing = true;
}

AllocationScope::~AllocationScope()
{
    g_tracing = false;
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) TraceAllocation(size);
    // malloc(0) may return null, which would be taken for exhausted memory, so a zero-size request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
