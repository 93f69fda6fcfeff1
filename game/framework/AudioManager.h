#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/framework/AbstractSingleton.h"
#include "game/framework/AudioSettings.h"
#include "game/framework/SoundID.h"
#include "game/framework/SoundIDClipPair.h"

namespace engine
{
class Registry;
}

namespace game
{

// The scene's sound service: effects by SoundID with a minimum interval, music, and the player's
// audio settings (loaded when enabled, saved when disabled).
class AudioManager : public AbstractSingleton<AudioManager>
{
public:
    engine::Ref<engine::AudioSource> m_MusicSource;
    engine::Ref<engine::AudioSource> m_EffectSource;
    float m_MinSoundInterval = 0.1f;
    std::vector<SoundIDClipPair> m_Sounds;
    // Scaled clock of the last effect played.
    float m_LastSoundPlayTime = 0;
    std::map<SoundID, engine::Ref<engine::AudioClip>> m_Clips;
    AudioSettings m_AudioSettings;

    bool EnableMusic() const { return m_AudioSettings.EnableMusic; }
    void SetEnableMusic(bool value);
    bool EnableSfx() const { return m_AudioSettings.EnableSfx; }
    void SetEnableSfx(bool value);
    float MasterVolume() const { return m_AudioSettings.MasterVolume; }
    void SetMasterVolume(float value);

    void PlayEffect(SoundID soundID);
    void PlayEffect(const engine::AudioClip* audioClip);
    void PlayMusic(SoundID soundID, bool looping);
    void PlayMusic(engine::AudioClip* audioClip, bool looping);
    void StopMusic();

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    engine::AudioClip* ClipFor(SoundID soundID) const;

    // Whether the settings came from the store, so they go back even if the scene's SaveManager
    // was torn down first.
    bool m_usesStore = false;
};

} // namespace game
