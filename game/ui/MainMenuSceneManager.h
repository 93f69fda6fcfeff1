#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Opens the menu scene's main menu and HUD before its first frame.
class MainMenuSceneManager : public engine::Component
{
public:
    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
};

} // namespace game
