/*
 * Registers the component by name alone, as it has no fields.
 */
#include "game/ui/MainPanel.h"

#include "engine/data/Registry.h"

namespace game
{

void MainPanel::Register(engine::Registry& r)
{
    r.Component<MainPanel>("MainPanel");
}

} // namespace game
