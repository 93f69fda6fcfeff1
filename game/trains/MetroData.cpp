/*
 * Registers the component by name alone, without any fields.
 */
#include "game/trains/MetroData.h"

#include "engine/data/Registry.h"

namespace game
{

void MetroData::Register(engine::Registry& r)
{
    r.Component<MetroData>("MetroData");
}

} // namespace game
