/*
 * Passes one registry through the registration function of each UI type, so that scene data can
 * refer to them by name. The types describe their own fields and methods; this is only the list of
 * calls, and a new UI type needs a line here besides its own Register function.
 */
#include "game/ui/UiTypes.h"

#include "engine/data/Registry.h"
#include "game/ui/CashDisplay.h"
#include "game/ui/CollectableAnimatedUI.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/InGameUI.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelLoader.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MainMenuSceneManager.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MapPanel.h"
#include "game/ui/MoveType.h"
#include "game/ui/MultiKillsFeedback.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SceneLoadButton.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/TimeBar.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIJuicy.h"
#include "game/ui/UIManager.h"

namespace game
{

void RegisterUiTypes(engine::Registry& r)
{
    // The enum has no Register function of its own, so its names are given here, ahead of TimeBar.
    r.Enum<BarColor>("BarColor",
                     {{"Green", BarColor::Green}, {"Yellow", BarColor::Yellow}, {"Red", BarColor::Red}});
    // View goes ahead of classes such as TutorialPanel and UIJuicy, which name it through
    // Base<View>(); keep it there so that the base is registered before anything refers to it.
    View::Register(r);
    UIManager::Register(r);
    HyperCasualButton::Register(r);
    HUD::Register(r);
    MainMenu::Register(r);
    PauseMenu::Register(r);
    SettingsMenu::Register(r);
    ShopView::Register(r);
    SplashScreen::Register(r);
    GameoverScreen::Register(r);
    TutorialPanel::Register(r);
    UIJuicy::Register(r);
    MultiKillsFeedback::Register(r);
    TimeBar::Register(r);
    LevelLoader::Register(r);
    MainMenuSceneManager::Register(r);
    SceneLoadButton::Register(r);
    MainPanel::Register(r);
    RegisterMoveType(r);
    InGameUI::Register(r);
    CashDisplay::Register(r);
    CollectableAnimatedUI::Register(r);
    LevelCompleteScreen::Register(r);
    MapPanel::Register(r);
}

} // namespace game
