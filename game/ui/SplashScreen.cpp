/*
 * Registers the view with View as its base and adds no fields.
 */
#include "game/ui/SplashScreen.h"

#include "engine/data/Registry.h"

namespace game
{

void SplashScreen::Register(engine::Registry& r)
{
    r.Component<SplashScreen>("SplashScreen").Base<View>();
}

} // namespace game
