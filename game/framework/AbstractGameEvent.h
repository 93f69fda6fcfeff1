#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Asset.h"

namespace engine
{
class Registry;
}

namespace game
{

class IGameEventListener;

// An event channel: senders write the payload and Raise(); every registered listener hears it.
class AbstractGameEvent : public engine::Asset
{
public:
    // Calls the listeners, newest first, then Reset(). Listeners added meanwhile wait for the next raise.
    void Raise();
    void AddListener(IGameEventListener* listener);
    void RemoveListener(IGameEventListener* listener);
    virtual void Reset() = 0;

    std::size_t ListenerCount() const;
    bool HasListener(const IGameEventListener* listener) const;

    static void Register(engine::Registry& r);

protected:
    // Entries removed during a raise are blanked and swept afterwards, so indices never shift under a walk.
    std::vector<IGameEventListener*> m_EventListeners;

private:
    int m_raiseDepth = 0;
    bool m_hasBlanks = false;
};

} // namespace game
