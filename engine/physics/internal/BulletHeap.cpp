#include "engine/physics/internal/BulletHeap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is poisoned past its link, so a use after Bullet freed it still shows (the link stays
// readable: the leak checker follows no pointer kept in poisoned memory).
#define BULLET_HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BULLET_HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BULLET_HEAP_POISON(p, n) ((void)(p), (void)(n))
#define BULLET_HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::physics_detail
{

namespace
{

constexpr std::size_t k_Granule = 16;
constexpr std::size_t k_Classes = 32; // blocks up to 512 bytes are kept
// In front of each block: its size class, or k_Classes for a block of the heap's own. A whole
// granule, so the block keeps the heap's alignment.
constexpr std::size_t k_Header = k_Granule;

struct FreeBlock
{
    FreeBlock* next;
};

struct Lists
{
    std::mutex mutex;
    std::array<FreeBlock*, k_Classes> heads{};
    std::array<std::size_t, k_Classes> madeOfClass{};
    std::size_t made = 0;
    std::atomic<std::size_t> large{0};
};

// Never destroyed: Bullet objects in static storage may give blocks back after main returns.
Lists& TheLists()
{
    static Lists* lists = new Lists;
    return *lists;
}

std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / k_Granule;
}

unsigned char* NewBlock(std::size_t c, std::size_t bytes)
{
    auto* raw = static_cast<unsigned char*>(::operator new(k_Header + bytes));
    *reinterpret_cast<std::size_t*>(raw) = c;
    return raw + k_Header;
}

void Push(Lists& lists, std::size_t c, void* block)
{
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[c];
    lists.heads[c] = free;
    BULLET_HEAP_POISON(free + 1, (c + 1) * k_Granule - sizeof(FreeBlock));
}

} // namespace

void* BulletHeap::Allocate(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c < k_Classes)
    {
        Lists& lists = TheLists();
        const std::lock_guard<std::mutex> lock(lists.mutex);
        if (FreeBlock* block = lists.heads[c])
        {
            BULLET_HEAP_UNPOISON(block + 1, (c + 1) * k_Granule - sizeof(FreeBlock));
            lists.heads[c] = block->next;
            return block;
        }
        ++lists.made;
        ++lists.madeOfClass[c];
        return NewBlock(c, (c + 1) * k_Granule);
    }
    TheLists().large.fetch_add(1, std::memory_order_relaxed);
    return NewBlock(k_Classes, size);
}

void BulletHeap::Free(void* block)
{
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - k_Header;
    const std::size_t c = *reinterpret_cast<const std::size_t*>(raw);
    if (c >= k_Classes)
    {
        ::operator delete(raw);
        return;
    }
    Lists& lists = TheLists();
    const std::lock_guard<std::mutex> lock(lists.mutex);
    Push(lists, c, block);
}

void BulletHeap::Reserve(std::size_t size, std::size_t count)
{
    const std::size_t c = ClassOf(size);
    if (c >= k_Classes) return;
    Lists& lists = TheLists();
    const std::lock_guard<std::mutex> lock(lists.mutex);
    for (; lists.madeOfClass[c] < count; ++lists.madeOfClass[c])
        Push(lists, c, NewBlock(c, (c + 1) * k_Granule));
}

std::size_t BulletHeap::LargeBlocksMade()
{
    return TheLists().large.load(std::memory_order_relaxed);
}

std::size_t BulletHeap::BlocksOfSize(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c >= k_Classes) return 0;
    Lists& lists = TheLists();
    const std::lock_guard<std::mutex> lock(lists.mutex);
    return lists.madeOfClass[c];
}

std::size_t BulletHeap::BlocksMade()
{
    Lists& lists = TheLists();
    const std::lock_guard<std::mutex> lock(lists.mutex);
    return lists.made;
}

} // namespace engine::physics_detail
