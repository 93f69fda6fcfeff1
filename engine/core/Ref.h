#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine
{

/// Weak, generation-checked handle: reads as none once its target is destroyed.
/// The only way to keep hold of a scene object, component or asset across frames.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    /// The target, or nullptr when it was never set or is gone.
    T* Get() const { return m_ptr && Object::IsAlive(m_slot, m_generation) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr)
    {
        m_ptr = target;
        if (target)
        {
            const Object* o = target;
            m_slot = o->HandleSlot();
            m_generation = o->HandleGeneration();
        }
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_ptr = nullptr;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

/// True when `p` is set and its handle is still alive (a raw pointer taken this frame).
inline bool IsAlive(const Object* p)
{
    return p && Object::IsAlive(p->HandleSlot(), p->HandleGeneration());
}

} // namespace engine
