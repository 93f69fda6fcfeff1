#pragma once

namespace game
{

// Anything that can be registered on an event channel.
class IGameEventListener
{
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
};

} // namespace game
