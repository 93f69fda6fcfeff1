#pragma once
#include <cstdint>

/// Heap allocations made by this process so far (counted by the replaced global operator new).
std::uint64_t AllocationCount();

/// Counts allocations over a scope: `AllocationScope s; ...; s.Count()`.
class AllocationScope
{
public:
    AllocationScope() : m_start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - m_start; }

private:
    std::uint64_t m_start;
};
