/*
 * Plays effects and music through two audio sources and keeps the player's sound settings.
 * OnEnable sends the settings through the setters, which both store and apply them, and OnDisable
 * saves them. OnStart builds the lookup table from the scene's rows; until then a SoundID finds no
 * clip and its effect stays silent.
 */
#include "game/framework/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "game/framework/SaveManager.h"
#include "game/framework/StoredRecordUtils.h"

namespace game
{

void AudioManager::SetEnableMusic(bool value)
{
    m_AudioSettings.EnableMusic = value;
    // The setting is kept even when there is no source to mute.
    if (engine::AudioSource* s = m_MusicSource.Get()) s->SetMute(!value);
}

void AudioManager::SetEnableSfx(bool value)
{
    m_AudioSettings.EnableSfx = value;
    if (engine::AudioSource* s = m_EffectSource.Get()) s->SetMute(!value);
}

void AudioManager::SetMasterVolume(float value)
{
    m_AudioSettings.MasterVolume = value;
    engine::AudioListener::SetVolume(value);
}

engine::AudioClip* AudioManager::ClipFor(SoundID soundID) const
{
    auto it = m_Clips.find(soundID);
    return it == m_Clips.end() ? nullptr : it->second.Get();
}

void AudioManager::PlayEffect(SoundID soundID)
{
    if (soundID == SoundID::None) return;
    PlayEffect(ClipFor(soundID));
}

void AudioManager::PlayEffect(const engine::AudioClip* audioClip)
{
    // A sound missing from the table plays nothing and does not hold back the next one.
    engine::AudioSource* source = m_EffectSource.Get();
    if (!engine::IsAlive(audioClip) || !source) return;
    const float now = engine::Time::Now();
    // The interval is shared by all effects, not kept per sound. At 0.1, an effect asked for 0.05
    // after another one is dropped, not queued.
    if (now - m_LastSoundPlayTime < m_MinSoundInterval) return;
    source->PlayOneShot(audioClip);
    m_LastSoundPlayTime = now;
}

void AudioManager::PlayMusic(SoundID soundID, bool looping)
{
    PlayMusic(ClipFor(soundID), looping);
}

void AudioManager::PlayMusic(engine::AudioClip* audioClip, bool looping)
{
    engine::AudioSource* source = m_MusicSource.Get();
    // Music that is already playing goes on, even if another clip is asked for; changing it takes
    // a StopMusic first.
    if (!source || source->IsPlaying()) return;
    source->SetClip(audioClip);
    source->SetLoop(looping);
    source->Play();
}

void AudioManager::StopMusic()
{
    if (engine::AudioSource* s = m_MusicSource.Get()) s->Stop();
}

void AudioManager::OnEnable()
{
    // Remembered for OnDisable, which then saves without having to find the save manager again.
    m_usesStore = SaveManager::Instance() != nullptr;
    if (SaveManager* save = SaveManager::Instance())
    {
        const AudioSettings stored = save->LoadAudioSettings();
        SetEnableMusic(stored.EnableMusic);
        SetEnableSfx(stored.EnableSfx);
        SetMasterVolume(stored.MasterVolume);
        return;
    }
    // With no stored settings, effects are on at a master volume of 0.2, and the music setting
    // keeps the value it had.
    SetEnableSfx(true);
    SetMasterVolume(0.2f);
}

void AudioManager::OnStart()
{
    // First row wins when a sound appears twice in the table.
    for (const SoundIDClipPair& row : m_Sounds)
        m_Clips.try_emplace(row.m_SoundID, row.m_AudioClip);
}

void AudioManager::OnDisable()
{
    // When the flag is set, the short circuit skips the lookup, and the static save call needs no
    // instance from here.
    if (m_usesStore || SaveManager::Instance()) SaveManager::SaveAudioSettings(m_AudioSettings);
}

void AudioManager::Register(engine::Registry& r)
{
    r.Component<AudioManager>("AudioManager")
        .Field("m_MusicSource", &AudioManager::m_MusicSource)
        .Field("m_EffectSource", &AudioManager::m_EffectSource)
        .Field("m_MinSoundInterval", &AudioManager::m_MinSoundInterval)
        .Field("m_Sounds", &AudioManager::m_Sounds);
}

} // namespace game
