#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine
{

template <class Signature, std::size_t Capacity = 48> class InlineFunction;

/// A move-only callable that keeps callables of up to `Capacity` bytes inside itself, so the usual
/// lambdas (a few pointers or values) never touch the heap; bigger ones fall back to one allocation.
template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity>
{
public:
    /// An empty function.
    InlineFunction() = default;
    /// An empty function.
    InlineFunction(std::nullptr_t) {}
    /// Wraps any callable invocable as R(Args...).
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f)
    {
        Assign<D>(std::forward<F>(f));
    }
    /// Takes over `o`'s callable; `o` becomes empty.
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    /// Drops the callable, then takes over `o`'s.
    InlineFunction& operator=(InlineFunction&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    /// Drops the callable.
    ~InlineFunction() { Reset(); }

    /// Calls the wrapped callable; it must be set.
    R operator()(Args... args) const { return m_ops->invoke(Target(), std::forward<Args>(args)...); }
    /// True when a callable is set.
    explicit operator bool() const { return m_ops != nullptr; }
    /// True when the callable lives on the heap (too big for the inline buffer).
    bool IsOnHeap() const { return m_ops && m_ops->heap; }
    /// Drops the callable.
    void Reset()
    {
        if (m_ops) m_ops->destroy(m_storage);
        m_ops = nullptr;
    }

    /// True when a callable of type F is kept inline.
    template <class F>
    static constexpr bool
        k_FitsInline = sizeof(F) <= Capacity &&
                       alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

private:
    struct Ops
    {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
        bool heap;
    };

    // A callable returning a value may stand for one returning void (as with std::function).
    template <class F> static R Call(F& f, Args&&... a)
    {
        if constexpr (std::is_void_v<R>)
            f(std::forward<Args>(a)...);
        else
            return f(std::forward<Args>(a)...);
    }
    template <class F> static R InvokeInline(void* p, Args&&... a)
    {
        return Call(*static_cast<F*>(p), std::forward<Args>(a)...);
    }
    template <class F> static void MoveInline(void* dst, void* src) noexcept
    {
        ::new (dst) F(std::move(*static_cast<F*>(src)));
        static_cast<F*>(src)->~F();
    }
    template <class F> static void DestroyInline(void* p) noexcept { static_cast<F*>(p)->~F(); }
    template <class F> static R InvokeHeap(void* p, Args&&... a)
    {
        return Call(**static_cast<F**>(p), std::forward<Args>(a)...);
    }
    static void MoveHeap(void* dst, void* src) noexcept
    {
        *static_cast<void**>(dst) = *static_cast<void**>(src);
    }
    template <class F> static void DestroyHeap(void* p) noexcept { delete *static_cast<F**>(p); }

    template <class F> static const Ops* InlineOps()
    {
        static const Ops ops{&InvokeInline<F>, &MoveInline<F>, &DestroyInline<F>, false};
        return &ops;
    }
    template <class F> static const Ops* HeapOps()
    {
        static const Ops ops{&InvokeHeap<F>, &MoveHeap, &DestroyHeap<F>, true};
        return &ops;
    }

    template <class D, class F> void Assign(F&& f)
    {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            if (!f) return;
        if constexpr (k_FitsInline<D>)
        {
            ::new (static_cast<void*>(m_storage)) D(std::forward<F>(f));
            m_ops = InlineOps<D>();
        }
        else
        {
            *reinterpret_cast<D**>(m_storage) = new D(std::forward<F>(f));
            m_ops = HeapOps<D>();
        }
    }
    void MoveFrom(InlineFunction& o) noexcept
    {
        if (!o.m_ops) return;
        o.m_ops->move(m_storage, o.m_storage);
        m_ops = o.m_ops;
        o.m_ops = nullptr;
    }
    void* Target() const { return const_cast<unsigned char*>(m_storage); }

    alignas(std::max_align_t) unsigned char m_storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* m_ops = nullptr;
};

} // namespace engine
