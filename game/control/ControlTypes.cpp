/*
 * Hands one registry to the registration function of each control type; the GameState enum goes
 * first, ahead of the controller that has a field of that type.
 */
#include "game/control/ControlTypes.h"

#include "game/control/ColorGradient.h"
#include "game/control/DragPowerDisplay.h"
#include "game/control/GameController.h"
#include "game/control/GameState.h"
#include "game/control/InputManager.h"

namespace game
{

void RegisterControlTypes(engine::Registry& r)
{
    RegisterGameState(r);
    ColorGradient::Register(r);
    InputManager::Register(r);
    DragPowerDisplay::Register(r);
    GameController::Register(r);
}

} // namespace game
