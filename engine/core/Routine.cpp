/*
 * Implements the coroutine side of routines: pooled frames, ownership of the handle, and the
 * awaiters. Each co_await passes through an await_transform overload that builds an awaiter; on
 * suspension this records in the promise what the routine waits for. A child routine is handed to
 * the scheduler, and the parent waits on its id.
 */
#include "engine/core/Routine.h"

#include <new>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine
{
namespace
{

// Coroutine frames are recycled through free lists by 64-byte size class.
constexpr std::size_t k_ClassBytes = 64;
// Frames up to 64 * 64 = 4096 bytes are pooled; larger ones use the global heap.
constexpr std::size_t k_ClassCount = 64;

struct FreeNode
{
    // A free block holds the link in its own first bytes, so the lists need no extra memory.
    FreeNode* next;
};
FreeNode* g_freeLists[k_ClassCount] = {};

std::size_t ClassOf(std::size_t size)
{
    // Rounds up: 64 bytes gives class 1, 65 gives class 2.
    return (size + k_ClassBytes - 1) / k_ClassBytes;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    const std::size_t cls = ClassOf(size);
    if (cls == 0 || cls > k_ClassCount) return ::operator new(size);
    if (FreeNode* n = g_freeLists[cls - 1])
    {
        g_freeLists[cls - 1] = n->next;
        return n;
    }
    // Allocates the full class size so that the block fits any later frame of its class: 100 bytes
    // takes 128.
    return ::operator new(cls* k_ClassBytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept
{
    const std::size_t cls = ClassOf(size);
    // Must mirror the test in operator new, or a block of the wrong size would enter a list.
    if (cls == 0 || cls > k_ClassCount)
    {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_freeLists[cls - 1];
    g_freeLists[cls - 1] = n;
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o)
    {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle) m_handle.destroy();
}

void Routine::promise_type::unhandled_exception()
{
    // The routine ends; the game goes on.
    try
    {
        // Rethrows the current exception so that the handlers below can sort it by type.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w)
{
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Seconds;
    // Holds a duration for now; await_suspend adds the clock time to make it a deadline.
    rw.until = w.seconds;
    return WaitAwaiter{*this, rw};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUnscaledSeconds w)
{
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::UnscaledSeconds;
    rw.until = w.seconds;
    return WaitAwaiter{*this, rw};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrame)
{
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Frame;
    return WaitAwaiter{*this, rw};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child)
{
    // Release passes ownership to the awaiter, which destroys the child if it is never handed on.
    return ChildAwaiter(*this, child.Release());
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle) noexcept
{
    const Clock& clock = Runtime::Current().GetClock();
    promise.wait = wait;
    if (wait.kind == RoutineWait::Kind::Seconds) promise.wait.until = clock.time + wait.until;
    if (wait.kind == RoutineWait::Kind::UnscaledSeconds) promise.wait.until = clock.unscaledTime + wait.until;
    promise.suspendFrame = clock.frameCount;
}

bool Routine::ChildAwaiter::await_suspend(Handle) noexcept
{
    RoutineScheduler& scheduler = promise.scheduler ? *promise.scheduler : Runtime::Current().Routines();
    Handle h = child;
    // Cleared because Routine(h) now owns the frame; the awaiter's destructor would otherwise
    // destroy it a second time.
    child = {};
    const RoutineId id = scheduler.Start(promise.owner, Routine(h));
    if (!id) return false; // the child ended at once: go on without waiting
    // Starts from a blank wait so that no deadline or predicate from an earlier one remains.
    promise.wait = RoutineWait{};
    promise.wait.kind = RoutineWait::Kind::Child;
    promise.wait.child = id;
    promise.suspendFrame = Runtime::Current().GetClock().frameCount;
    return true;
}

} // namespace engine
