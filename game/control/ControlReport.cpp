/*
 * Registers one callback that fills in the player control part of a report sample. The controller
 * and the tally are looked up inside the callback on each run, so it keeps no pointer to either
 * between samples.
 */
#include "game/control/ControlReport.h"

#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "engine/core/Runtime.h"
#include "game/control/GameController.h"
#include "game/control/ThrowTally.h"

namespace game
{

void AddControlReportFields()
{
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            // Without a live controller these two keys are left unset, whereas the three counts
            // below fall back to 0.
            if (const GameController* controller = GameController::Instance())
            {
                sample.Set("gameState", GameStateName(controller->gameState));
                sample.Set("groupSize", static_cast<int>(controller->CollectedObjects.size()));
            }
            const ThrowTally* tally =
                engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindModule<ThrowTally>() : nullptr;
            sample.Set("throws", tally ? tally->Throws() : 0);
            sample.Set("flung", tally ? tally->Flung() : 0);
            sample.Set("boarded", tally ? tally->Boarded() : 0);
        });
}

} // namespace game
