#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine
{

/// The sound device through SDL_mixer. Every sound plays on a mixer channel: a source's main clip
/// on one looping channel (a clip that should play once expires after its length, so looping can
/// be switched while it plays), each one-shot on a channel of its own, so one-shots overlap. Music
/// is a source's main clip like any other. Clips are decoded once (WAV or OGG) and kept per file.
/// Only one may be open at a time.
class SdlMixerAudioBackend final : public AudioBackend
{
public:
    /// A closed backend: sources are kept, nothing is heard until Open().
    SdlMixerAudioBackend();
    /// Closes the device.
    ~SdlMixerAudioBackend() override;

    /// Opens the audio device (SDL audio subsystem and mixer); false with `error` set when it fails.
    bool Open(std::string& error);
    /// Stops everything, frees the decoded clips and closes the device.
    void Close();
    /// True between a successful Open() and Close().
    bool IsOpen() const;
    /// Decodes `clip`'s file unless cached; false with `error` naming the file when it cannot.
    bool LoadClip(const AudioClip& clip, std::string& error);
    /// Mixer channel of the source's main clip while it plays, else -1.
    int MainChannel(AudioSourceId id) const;
    /// Mixer channels of the source's one-shots still playing.
    std::vector<int> OneShotChannels(AudioSourceId id) const;

    /// See AudioBackend.
    AudioSourceId CreateSource() override;
    /// See AudioBackend.
    void DestroySource(AudioSourceId id) override;
    /// See AudioBackend.
    void SetSourceVolume(AudioSourceId id, float volume, bool mute) override;
    /// Logs a warning (once per file) when the clip cannot be decoded, and plays nothing.
    void Play(AudioSourceId id, const AudioClip& clip, bool loop) override;
    /// Switching looping off lets the current round finish.
    void SetLoop(AudioSourceId id, bool loop) override;
    /// See AudioBackend.
    void Stop(AudioSourceId id) override;
    /// See AudioBackend.
    bool IsPlaying(AudioSourceId id) const override;
    /// See AudioBackend; dropped when every mixer channel is busy.
    void PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale) override;
    /// Clamped to [0, 1]; applied to every channel at once.
    void SetListenerVolume(float volume) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
