#include "game/autoplay/MenuPilot.h"

#include "engine/input/InputModule.h"
#include "engine/ui/UiModule.h"

namespace game
{

namespace
{
std::string LastName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool MenuPilot::Act()
{
    if (m_down)
    {
        engine::InputModule::Current().Inject(engine::PointerEvent::Up, m_at);
        m_down = false;
        m_looked = 0;
        return true;
    }
    std::string name;
    if (!FindWanted(m_at, name))
    {
        m_looked = 0;
        return false;
    }
    if (++m_looked < lookFrames) return false;
    engine::InputModule::Current().Inject(engine::PointerEvent::Down, m_at);
    m_down = true;
    m_lastPressed = name;
    return true;
}

bool MenuPilot::FindWanted(engine::Vector2& centre, std::string& name) const
{
    const auto visible = engine::UiModule::Current().VisibleInteractables();
    for (const std::string& want : wanted)
        for (const auto& info : visible)
        {
            if (LastName(info.path) != want) continue;
            centre = info.screenRect.Center();
            name = want;
            return true;
        }
    return false;
}

} // namespace game
