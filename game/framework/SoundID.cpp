/*
 * Pairs each SoundID with the name scene data uses for it, so a new enumerator needs a row here to
 * be known by name.
 */
#include "game/framework/SoundID.h"

#include "engine/data/Registry.h"

namespace game
{

void RegisterSoundID(engine::Registry& r)
{
    r.Enum<SoundID>("SoundID", {{"None", SoundID::None},
                                {"Collect", SoundID::Collect},
                                {"OpenDoor", SoundID::OpenDoor},
                                {"ButtonSound", SoundID::ButtonSound},
                                {"MenuMusic", SoundID::MenuMusic},
                                {"Drag", SoundID::Drag}});
}

} // namespace game
