/*
 * Registers the start-up components with one call each; a new component of this kind needs its own
 * call here.
 */
#include "game/startup/StartupTypes.h"

#include "game/startup/AnalyticManager.h"
#include "game/startup/FrameCounter.h"
#include "game/startup/FrameRateSetter.h"
#include "game/startup/Quorvane.h"

namespace game
{

void RegisterStartupTypes(engine::Registry& r)
{
    FrameRateSetter::Register(r);
    AnalyticManager::Register(r);
    FrameCounter::Register(r);
    Quorvane::Register(r);
}

} // namespace game
