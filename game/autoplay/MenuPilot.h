#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace game
{

// The bot's hand on the menus: presses the first visible, interactable button whose object name is
// on its list (in list order), through the pointer like a finger: down on the button's centre, up on
// the next frame.
class MenuPilot
{
public:
    // Buttons that move the game on, most urgent first.
    std::vector<std::string> wanted = {"Continue Button", "OK Button",           "Next Button",
                                       "Start Button",    "Notification Button", "Close Button"};
    // Buttons pressed at most once per level: a look at the station map, then back to the game.
    std::vector<std::string> oncePerLevel = {"Notification Button"};
    // Frames a wanted button must stay in view before the press: a player reads the screen first.
    int lookFrames = 75;

    // Called every frame: which wanted button is in view, and for how many frames.
    void Look();
    // Presses the button Look found once it has been in view long enough (at most once per frame);
    // true while a press is under way or was just made. The once-per-level buttons are pressed only
    // while `optional` (the game holds no group: opening the map mid-throw leaves the group hanging).
    bool Act(bool optional = true);
    // True while a button the game cannot go on without is in view (not a once-per-level one).
    bool Seeing() const { return !m_seen.empty() && !IsOptional(m_seen); }
    // Object name of the last button pressed (empty before the first).
    const std::string& LastPressed() const { return m_lastPressed; }

private:
    bool FindWanted(engine::Vector2& centre, std::string& name) const;
    bool IsOptional(const std::string& name) const;
    bool PressedThisLevel(const std::string& name) const;
    void NoteLevel();

    bool m_down = false;
    engine::Vector2 m_at;
    int m_looked = 0;
    std::string m_seen;
    std::string m_lastPressed;
    // The level manager of the level the once-per-level presses belong to.
    engine::Ref<engine::Component> m_level;
    std::vector<std::string> m_pressedThisLevel;
};

} // namespace game
