#pragma once
#include <cstdint>

/// Heap allocations made by this process so far (counted by the replaced global operator new).
std::uint64_t AllocationCount();

/// Counts allocations over a scope: `AllocationScope s; ...; s.Count()`. With the environment
/// variable METRO_BENCH_ALLOC_TRACE set, each allocation in the scope prints its call stack on stderr.
class AllocationScope
{
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    std::uint64_t Count() const { return AllocationCount() - m_start; }

private:
    std::uint64_t m_start;
};
