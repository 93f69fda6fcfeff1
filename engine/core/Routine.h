#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine
{

class Component;
class RoutineScheduler;

/// Wait for this many seconds of scaled time (resumes on a later frame, never the same one).
struct WaitSeconds
{
    float seconds;
};
/// Wait for this many seconds of unscaled time.
struct WaitUnscaledSeconds
{
    float seconds;
};
/// Wait until the next frame.
struct WaitFrame
{
};
/// Wait until `predicate()` is true; checked once per frame from the next frame on.
template <class F> struct WaitUntil
{
    F predicate;
};
template <class F> WaitUntil(F) -> WaitUntil<F>;

/// Identifies a started routine; reads false when empty.
struct RoutineId
{
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// What a suspended routine waits for (kept in its frame; no allocation per wait).
struct RoutineWait
{
    enum class Kind : std::uint8_t
    {
        None,
        Seconds,
        UnscaledSeconds,
        Frame,
        Until,
        Child
    };
    Kind kind = Kind::None;
    double until = 0;
    std::int64_t frame = 0;
    bool (*predicate)(void*) = nullptr;
    void* context = nullptr;
    RoutineId child;
};

/// A timed routine: a coroutine started with Component::StartRoutine. Its body may
/// `co_await WaitSeconds{s}`, `WaitUnscaledSeconds{s}`, `WaitFrame{}`, `WaitUntil{pred}`, or another
/// Routine (which starts it and waits until it ends). It belongs to the component that started it.
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over (the scheduler owns it from then on).
    Handle Release()
    {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

    struct ChildAwaiter;

    struct promise_type
    {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        std::int64_t suspendFrame = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter
        {
            promise_type& promise;
            RoutineWait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitUnscaledSeconds w);
        WaitAwaiter await_transform(WaitFrame);
        // The awaited temporary lives in the coroutine frame until the routine resumes.
        template <class W> WaitAwaiter await_transform(W&& w) requires requires { w.predicate(); }
        {
            using F = std::remove_reference_t<decltype(w.predicate)>;
            RoutineWait rw;
            rw.kind = RoutineWait::Kind::Until;
            rw.predicate = [](void* ctx) -> bool { return static_cast<bool>((*static_cast<F*>(ctx))()); };
            rw.context = &w.predicate;
            return WaitAwaiter{*this, rw};
        }
        ChildAwaiter await_transform(Routine&& child);

        /// Frames come from a pool of size classes: no heap allocation per routine in steady state.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    struct ChildAwaiter
    {
        promise_type& promise;
        Handle child; // owned until handed to the scheduler
        ChildAwaiter(promise_type& p, Handle c) : promise(p), child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : promise(o.promise), child(o.child) { o.child = {}; }
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter()
        {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

private:
    Handle m_handle;
};

} // namespace engine
