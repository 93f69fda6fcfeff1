#pragma once

namespace engine
{
class Registry;
}

namespace game
{

// The sounds the game names; the scene's sound table maps them to clips.
enum class SoundID
{
    None = 0,
    Collect = 1,
    OpenDoor = 2,
    ButtonSound = 3,
    MenuMusic = 4,
    Drag = 5,
};

void RegisterSoundID(engine::Registry& r);

} // namespace game
