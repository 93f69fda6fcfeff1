/*
 * Keeps the tutorial channel's count: zeroed by Reset and exposed to asset data under the name
 * Count.
 */
#include "game/framework/TutorialEvent.h"

#include "engine/data/Registry.h"

namespace game
{

void TutorialEvent::Reset()
{
    Count = 0;
}

void TutorialEvent::Register(engine::Registry& r)
{
    r.Asset<TutorialEvent>("TutorialEvent").Base<AbstractGameEvent>().Field("Count", &TutorialEvent::Count);
}

} // namespace game
