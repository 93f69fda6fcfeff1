#pragma once
#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{

class Registry;

/// Plays clips at its object: one main clip (Play/Stop, optionally looping) and overlapping
/// one-shots. Plays only while active and enabled; disabling stops it.
class AudioSource : public Component
{
public:
    /// Gives its backend source back.
    ~AudioSource() override;

    /// Muted sources keep playing, silently.
    bool Mute() const { return m_mute; }
    /// Mutes or unmutes at once, also what is playing.
    void SetMute(bool mute);
    /// Clip of the main channel.
    AudioClip* Clip() const { return m_clip.Get(); }
    /// Sets the clip the next Play() starts.
    void SetClip(AudioClip* clip) { m_clip.Reset(clip); }
    /// Whether the main clip starts over when it ends.
    bool Loop() const { return m_loop; }
    /// Changes looping, also of the clip playing.
    void SetLoop(bool loop);
    /// Volume in [0, 1] (values outside are clamped).
    float Volume() const { return m_volume; }
    /// Sets the volume at once, also of what is playing.
    void SetVolume(float volume);
    /// Whether enabling the source starts its clip.
    bool PlayOnAwake() const { return m_playOnAwake; }
    /// Sets whether enabling starts the clip.
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    /// Starts the clip from its beginning (nothing without a clip or while inactive).
    void Play();
    /// Stops the main clip and the one-shots.
    void Stop();
    /// Plays `clip` once over whatever plays, at `volumeScale` × Volume() (nothing for a null clip).
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    /// True while the main clip plays.
    bool IsPlaying() const;

    /// Scene-data registration: "mute", "clip", "loop", "volume", "playOnAwake".
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The source id on the current backend, made (or remade after a backend switch) on demand.
    AudioSourceId Source() const;

    Ref<AudioClip> m_clip;
    bool m_mute = false;
    bool m_loop = false;
    float m_volume = 1;
    bool m_playOnAwake = false;
    mutable AudioSourceId m_source = 0;
    mutable std::uint64_t m_backendSerial = 0;
};

} // namespace engine
