/*
 * Gathers the registration calls of the engine and the game's subsystems behind two functions, one
 * for types and one for report fields. Each has its own flag, so calling one does not use up the
 * other.
 */
#include "game/startup/GameRegistration.h"

#include "engine/app/EngineTypes.h"
#include "engine/data/Registry.h"
#include "game/ambience/AmbienceTypes.h"
#include "game/control/ControlReport.h"
#include "game/control/ControlTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/level/LevelReport.h"
#include "game/level/LevelTypes.h"
#include "game/passengers/PassengerReport.h"
#include "game/passengers/PassengerTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/trains/TrainReport.h"
#include "game/trains/TrainTypes.h"
#include "game/ui/UiReport.h"
#include "game/ui/UiTypes.h"

namespace game
{

void RegisterGameTypes(engine::Registry& registry)
{
    static bool done = false;
    // A repeated call does nothing, even when it brings a different registry. The flag is a plain
    // bool, so calls must not overlap on two threads.
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes(registry);
    RegisterLevelTypes(registry);
    RegisterPassengerTypes(registry);
    RegisterTrainTypes(registry);
    RegisterControlTypes(registry);
    RegisterUiTypes(registry);
    RegisterAmbienceTypes(registry);
    RegisterStartupTypes(registry);
}

void AddGameReportFields()
{
    static bool done = false;
    if (done) return;
    // Set before the work, so a nested call would return at once.
    done = true;
    AddPassengerReportFields();
    AddTrainReportFields();
    AddControlReportFields();
    AddUiReportFields();
    AddLevelReportFields();
}

} // namespace game
