/*
 * Reset marks the score as not pending but leaves position alone; scene data can set both fields.
 */
#include "game/framework/ScoreEvent.h"

#include "engine/data/Registry.h"

namespace game
{

void ScoreEvent::Reset()
{
    Count = -1;
}

void ScoreEvent::Register(engine::Registry& r)
{
    r.Asset<ScoreEvent>("ScoreEvent")
        .Base<AbstractGameEvent>()
        .Field("Count", &ScoreEvent::Count)
        .Field("position", &ScoreEvent::position);
}

} // namespace game
