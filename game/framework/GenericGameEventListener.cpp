#include "game/framework/GenericGameEventListener.h"

#include "engine/data/Registry.h"

namespace game
{

GenericGameEventListener::GenericGameEventListener(const GenericGameEventListener& other)
    : m_Event(other.m_Event), EventHandler(other.EventHandler)
{
}

GenericGameEventListener& GenericGameEventListener::operator=(const GenericGameEventListener& other)
{
    if (this != &other)
    {
        // Our own registration stays with the channel we subscribed to; the caller re-subscribes.
        Unsubscribe();
        m_Event = other.m_Event;
        EventHandler = other.EventHandler;
    }
    return *this;
}

GenericGameEventListener::~GenericGameEventListener()
{
    Unsubscribe();
}

// An unassigned channel is skipped quietly, like every other missing reference.
void GenericGameEventListener::Subscribe()
{
    if (AbstractGameEvent* e = m_Event.Get())
    {
        e->AddListener(this);
        m_joined.Reset(e);
    }
}

void GenericGameEventListener::Unsubscribe()
{
    if (AbstractGameEvent* e = m_Event.Get()) e->RemoveListener(this);
    if (AbstractGameEvent* e = m_joined.Get()) e->RemoveListener(this);
    m_joined.Reset();
}

void GenericGameEventListener::OnEventRaised()
{
    if (EventHandler) EventHandler();
}

void GenericGameEventListener::Register(engine::Registry& r)
{
    r.Struct<GenericGameEventListener>("GenericGameEventListener")
        .Field("m_Event", &GenericGameEventListener::m_Event);
}

} // namespace game
