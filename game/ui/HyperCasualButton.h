#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{
class AnimationPlayer;
class Button;
class Registry;
class Sprite;
} // namespace engine

namespace game
{

// A UI button with its own list of handlers (attached by views while they are shown), a small
// pulse clip, a sprite swap and an interactable switch.
class HyperCasualButton : public engine::Component
{
public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::AnimationPlayer> m_Animation;

    // A handler is a method of a target; the same target and method count as one handler.
    template <class T> void AddListener(T* target, void (T::*method)())
    {
        m_Action.push_back(Action{engine::Ref<engine::Object>(target), KeyOf(target, method),
                                  [target, method] { (target->*method)(); }});
    }
    // Removes the last registration of that target and method; nothing when there is none.
    template <class T> void RemoveListener(T* target, void (T::*method)())
    {
        const Key key = KeyOf(target, method);
        for (auto it = m_Action.rbegin(); it != m_Action.rend(); ++it)
            if (it->key == key)
            {
                m_Action.erase(std::next(it).base());
                return;
            }
    }
    std::size_t ListenerCount() const { return m_Action.size(); }

    void DisableAnimation();
    void PlayAnimation();
    void SetSprite(engine::Sprite* sp);
    void SetInteractable(bool isInteractable);

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    virtual void OnClick();
    void PlayButtonSound() {}

private:
    struct Key
    {
        const void* target = nullptr;
        std::array<std::byte, 2 * sizeof(void*)> method{};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Action
    {
        engine::Ref<engine::Object> owner;
        Key key;
        std::function<void()> fn;
    };
    template <class T> static Key KeyOf(T* target, void (T::*method)())
    {
        static_assert(sizeof(method) <= sizeof(Key::method), "member function pointer too large");
        Key k;
        k.target = target;
        std::memcpy(k.method.data(), &method, sizeof(method));
        return k;
    }

    std::vector<Action> m_Action;
    engine::CallbackList<>::Id m_clickId = 0;
    engine::Vector3 m_restingScale{1, 1, 1};
    bool m_pulsing = false;
};

} // namespace game
