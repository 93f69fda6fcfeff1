/*
 * Fetches the main menu and then the HUD from the UI manager when the scene starts and shows each
 * one that the manager returns.
 */
#include "game/ui/MainMenuSceneManager.h"

#include "engine/data/Registry.h"
#include "game/ui/HUD.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

namespace game
{

void MainMenuSceneManager::OnStart()
{
    UIManager* ui = UIManager::Instance();
    if (MainMenu* menu = ui->GetView<MainMenu>()) menu->Show();
    if (HUD* hud = ui->GetView<HUD>()) hud->Show();
}

void MainMenuSceneManager::Register(engine::Registry& r)
{
    r.Component<MainMenuSceneManager>("MainMenuSceneManager");
}

} // namespace game
