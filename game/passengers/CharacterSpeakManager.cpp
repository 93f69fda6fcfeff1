/*
 * Picks a voice clip at random and plays it through the passenger's audio source.
 */
#include "game/passengers/CharacterSpeakManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/data/Registry.h"

namespace game
{

void CharacterSpeakManager::PlayRandomSpeak()
{
    // Range has to exclude its upper bound; with no clips there is no valid index to draw.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    m_AudioSource->PlayOneShot(clips[static_cast<std::size_t>(index)].Get());
}

void CharacterSpeakManager::Register(engine::Registry& r)
{
    r.Component<CharacterSpeakManager>("CharacterSpeakManager")
        .Field("m_AudioSource", &CharacterSpeakManager::m_AudioSource)
        .Field("clips", &CharacterSpeakManager::clips);
}

} // namespace game
