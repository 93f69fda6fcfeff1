/*
 * Exposes a sound's ID and its clip to scene data, as one row of AudioManager's m_Sounds.
 */
#include "game/framework/SoundIDClipPair.h"

#include "engine/data/Registry.h"

namespace game
{

void SoundIDClipPair::Register(engine::Registry& r)
{
    r.Struct<SoundIDClipPair>("SoundIDClipPair")
        .Field("m_SoundID", &SoundIDClipPair::m_SoundID)
        .Field("m_AudioClip", &SoundIDClipPair::m_AudioClip);
}

} // namespace game
