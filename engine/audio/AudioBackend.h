#pragma once
#include <cstdint>

namespace engine
{

class AudioClip;

/// Identifies a source inside a backend; 0 is none.
using AudioSourceId = std::uint32_t;

/// The audio device behind AudioSource and AudioListener. Each source has a main channel (one clip,
/// optionally looping) and any number of one-shots on top. Volumes are in [0, 1].
class AudioBackend
{
public:
    /// Takes the next serial.
    AudioBackend();
    /// Stops being current if it was.
    virtual ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// Makes a source at volume 1, not muted; never returns 0.
    virtual AudioSourceId CreateSource() = 0;
    /// Stops and forgets a source; unknown ids are ignored.
    virtual void DestroySource(AudioSourceId id) = 0;
    /// Volume and mute of a source; they apply at once to everything it plays.
    virtual void SetSourceVolume(AudioSourceId id, float volume, bool mute) = 0;
    /// Starts `clip` from its beginning on the main channel, replacing what it played.
    virtual void Play(AudioSourceId id, const AudioClip& clip, bool loop) = 0;
    /// Changes the looping flag of the main channel, also while it plays.
    virtual void SetLoop(AudioSourceId id, bool loop) = 0;
    /// Stops the main channel and the source's one-shots.
    virtual void Stop(AudioSourceId id) = 0;
    /// True while the main channel plays (one-shots do not count).
    virtual bool IsPlaying(AudioSourceId id) const = 0;
    /// Plays `clip` once over whatever the source plays, at `volumeScale` times its volume.
    virtual void PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale) = 0;
    /// Global output volume that scales every sound.
    virtual void SetListenerVolume(float volume) = 0;

    /// Unique per backend object ever made (sources use it to notice a backend switch).
    std::uint64_t Serial() const { return m_serial; }

    /// The backend in use: the one given to SetCurrent(), else a process-wide NullAudioBackend.
    static AudioBackend& Current();
    /// Makes `backend` current (not owned) and hands it the listener volume; nullptr restores the
    /// default. Sources made on the previous backend move to the new one when next used.
    static void SetCurrent(AudioBackend* backend);

private:
    std::uint64_t m_serial;
};

} // namespace engine
