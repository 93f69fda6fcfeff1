/*
 * Keeps a list of listener pointers that can change while it is being walked. m_raiseDepth tells
 * RemoveListener whether a walk is under way and an entry must be blanked rather than erased. The
 * list does not own its listeners, so each has to be removed before it is destroyed.
 */
#include "game/framework/AbstractGameEvent.h"

#include <algorithm>

#include "engine/data/Registry.h"
#include "game/framework/IGameEventListener.h"

namespace game
{

void AbstractGameEvent::Raise()
{
    ++m_raiseDepth;
    // An index survives the reallocation that an AddListener inside a callback may cause, and
    // walking down never reaches the entry it appended.
    for (int i = static_cast<int>(m_EventListeners.size()) - 1; i >= 0; --i)
    {
        if (IGameEventListener* listener = m_EventListeners[static_cast<std::size_t>(i)])
            listener->OnEventRaised();
    }
    // A listener may raise the same event again. Only the outermost call sweeps, since erasing in
    // a nested one would shift entries under the outer walk.
    if (--m_raiseDepth == 0 && m_hasBlanks)
    {
        std::erase(m_EventListeners, nullptr);
        m_hasBlanks = false;
    }
    Reset();
}

void AbstractGameEvent::AddListener(IGameEventListener* listener)
{
    if (!listener || HasListener(listener)) return;
    m_EventListeners.push_back(listener);
}

void AbstractGameEvent::RemoveListener(IGameEventListener* listener)
{
    auto it = std::find(m_EventListeners.begin(), m_EventListeners.end(), listener);
    if (!listener || it == m_EventListeners.end()) return;
    if (m_raiseDepth > 0)
    {
        *it = nullptr;
        m_hasBlanks = true;
    }
    else
    {
        m_EventListeners.erase(it);
    }
}

std::size_t AbstractGameEvent::ListenerCount() const
{
    // Blanks awaiting the sweep are not listeners, so they are subtracted.
    return m_EventListeners.size() -
           static_cast<std::size_t>(std::count(m_EventListeners.begin(), m_EventListeners.end(), nullptr));
}

bool AbstractGameEvent::HasListener(const IGameEventListener* listener) const
{
    return listener &&
           std::find(m_EventListeners.begin(), m_EventListeners.end(), listener) != m_EventListeners.end();
}

void AbstractGameEvent::Register(engine::Registry& r)
{
    r.Asset<AbstractGameEvent>("AbstractGameEvent");
}

} // namespace game
