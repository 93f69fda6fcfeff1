#pragma once
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine
{

/// The sound device in a browser: Web Audio, one gain per source under a master gain. Clips are
/// decoded once per file (WAV or OGG) by the browser. Browsers start audio only after a touch or a
/// click, so the page resumes the context on the first one; until then sounds are silent but keep
/// their timing (a clip that plays once counts as playing for its length).
class WebAudioBackend final : public AudioBackend
{
public:
    WebAudioBackend() = default;
    /// Stops everything.
    ~WebAudioBackend() override;

    /// Makes the audio context; false with `error` set when the browser has none.
    bool Open(std::string& error);
    /// Stops every sound and forgets the sources.
    void Close();

    /// See AudioBackend.
    AudioSourceId CreateSource() override;
    /// See AudioBackend.
    void DestroySource(AudioSourceId id) override;
    /// See AudioBackend.
    void SetSourceVolume(AudioSourceId id, float volume, bool mute) override;
    /// See AudioBackend.
    void Play(AudioSourceId id, const AudioClip& clip, bool loop) override;
    /// See AudioBackend.
    void SetLoop(AudioSourceId id, bool loop) override;
    /// See AudioBackend.
    void Stop(AudioSourceId id) override;
    /// See AudioBackend.
    bool IsPlaying(AudioSourceId id) const override;
    /// See AudioBackend.
    void PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale) override;
    /// Clamped to [0, 1].
    void SetListenerVolume(float volume) override;

private:
    bool m_open = false;
    AudioSourceId m_next = 1;
};

} // namespace engine
