#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/framework/SoundID.h"

namespace game
{

// One row of a scene's sound table.
struct SoundIDClipPair
{
    SoundID m_SoundID = SoundID::None;
    engine::Ref<engine::AudioClip> m_AudioClip;

    static void Register(engine::Registry& r);
};

} // namespace game
