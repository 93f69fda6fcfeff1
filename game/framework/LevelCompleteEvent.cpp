/*
 * Registers the event as an asset built on AbstractGameEvent; with no payload, Reset has nothing
 * to clear.
 */
#include "game/framework/LevelCompleteEvent.h"

#include "engine/data/Registry.h"

namespace game
{

void LevelCompleteEvent::Reset() {}

void LevelCompleteEvent::Register(engine::Registry& r)
{
    r.Asset<LevelCompleteEvent>("LevelCompleteEvent").Base<AbstractGameEvent>();
}

} // namespace game
