#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "game/framework/AbstractGameEvent.h"
#include "game/framework/IGameEventListener.h"

namespace game
{

// Embedded by value in a component, one per channel it hears. The owner binds EventHandler before
// its first frame and subscribes while enabled.
class GenericGameEventListener : public IGameEventListener
{
public:
    GenericGameEventListener() = default;
    // Copies hear the same channel but are not registered themselves.
    GenericGameEventListener(const GenericGameEventListener& other);
    GenericGameEventListener& operator=(const GenericGameEventListener& other);
    // Leaves the channel, so a dead owner is never called.
    ~GenericGameEventListener() override;

    engine::Ref<AbstractGameEvent> m_Event;
    std::function<void()> EventHandler;

    void Subscribe();
    void Unsubscribe();
    void OnEventRaised() override;

    static void Register(engine::Registry& r);

private:
    // The channel last joined, in case m_Event was pointed elsewhere since.
    engine::Ref<AbstractGameEvent> m_joined;
};

} // namespace game
