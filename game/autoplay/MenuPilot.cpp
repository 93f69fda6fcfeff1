/*
 * Look records which wanted button is in view, where, and for how many frames; Act turns that
 * record into a press, so Look has to run first. A press spans two Act calls, down and then up,
 * with m_down carrying it from one to the next.
 */
#include "game/autoplay/MenuPilot.h"

#include <algorithm>

#include "engine/input/InputModule.h"
#include "engine/ui/UiModule.h"
#include "game/level/GameManager.h"

namespace game
{

namespace
{
std::string LastName(const std::string& path)
{
    // "Menu/Panel/OK Button" gives "OK Button"; a path without a slash is returned whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void MenuPilot::Look()
{
    NoteLevel();
    std::string name;
    if (!FindWanted(m_at, name))
    {
        m_seen.clear();
        m_looked = 0;
        return;
    }
    if (name != m_seen) m_looked = 0;
    m_seen = name;
    ++m_looked;
}

bool MenuPilot::Act(bool optional)
{
    if (m_down)
    {
        engine::InputModule::Current().Inject(engine::PointerEvent::Up, m_at);
        m_down = false;
        // The count starts again after a release, so a button that stays in view waits the full
        // lookFrames before another press.
        m_looked = 0;
        return true;
    }
    if (m_seen.empty() || m_looked < lookFrames) return false;
    if (!optional && IsOptional(m_seen)) return false;
    engine::InputModule::Current().Inject(engine::PointerEvent::Down, m_at);
    m_down = true;
    m_lastPressed = m_seen;
    if (IsOptional(m_seen)) m_pressedThisLevel.push_back(m_seen);
    return true;
}

bool MenuPilot::IsOptional(const std::string& name) const
{
    return std::find(oncePerLevel.begin(), oncePerLevel.end(), name) != oncePerLevel.end();
}

bool MenuPilot::FindWanted(engine::Vector2& centre, std::string& name) const
{
    const auto visible = engine::UiModule::Current().VisibleInteractables();
    // The wanted list is the outer loop, so its order decides between several visible buttons, not
    // the order the UI reports them in.
    for (const std::string& want : wanted)
        for (const auto& info : visible)
        {
            if (LastName(info.path) != want || PressedThisLevel(want)) continue;
            centre = info.screenRect.Center();
            name = want;
            return true;
        }
    return false;
}

bool MenuPilot::PressedThisLevel(const std::string& name) const
{
    return std::find(m_pressedThisLevel.begin(), m_pressedThisLevel.end(), name) != m_pressedThisLevel.end();
}

void MenuPilot::NoteLevel()
{
    // A Ref reads none once its level is gone, even if the next one lands at the same address.
    GameManager* level = GameManager::Instance();
    // Without a level the empty Ref fails this test, so the list is cleared on each call until one
    // exists.
    if (m_level && m_level.Get() == level) return;
    m_level.Reset(level);
    m_pressedThisLevel.clear();
}

} // namespace game
