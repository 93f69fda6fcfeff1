#pragma once
#include <cstddef>

namespace engine::physics_detail
{

/// Where Bullet's memory comes from. Bullet makes and frees small blocks whenever an object joins
/// or leaves the world (broadphase proxies, tree nodes, the arrays of a body's joints): those are
/// kept on free lists by size and handed out again, so a ragdoll's limbs coming and going at every
/// fling cost no heap allocation once the world has warmed up. Larger blocks go to the heap. Blocks
/// come from operator new, so allocation counts see every new one.
class BulletHeap
{
public:
    /// A block of at least `size` bytes (16-byte aligned).
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate (null: nothing).
    static void Free(void* block);
    /// Small blocks taken from the heap so far (the free lists had none of their size).
    static std::size_t BlocksMade();
    /// Large blocks taken from the heap so far (Bullet's arrays growing).
    static std::size_t LargeBlocksMade();
    /// Blocks of `size` bytes that exist, free or in use (0 past the kept sizes).
    static std::size_t BlocksOfSize(std::size_t size);
    /// Makes blocks of `size` bytes ahead of need until at least `count` of that size exist, free or
    /// in use (Bullet's per-object blocks for as many objects as a world may hold). Sizes past the
    /// kept ones are ignored.
    static void Reserve(std::size_t size, std::size_t count);
};

} // namespace engine::physics_detail
