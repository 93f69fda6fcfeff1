#pragma once

namespace engine
{
class Runtime;
}

namespace game
{

// Turns the self-playing bot on for this runtime (the app's --autoplay).
void InstallAutoplay(engine::Runtime& runtime);

} // namespace game
