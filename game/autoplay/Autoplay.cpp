/*
 * Installs the bot by asking the runtime for its module type.
 */
#include "game/autoplay/Autoplay.h"

#include "engine/core/Runtime.h"
#include "game/autoplay/AutoplayBot.h"

namespace game
{

void InstallAutoplay(engine::Runtime& runtime)
{
    runtime.Module<AutoplayBot>();
}

} // namespace game
