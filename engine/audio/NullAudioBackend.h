#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine
{

/// A backend without a device: a clip "plays" for its length in unscaled time (forever when
/// looping), and every play is recorded so tests and the headless report can see what was heard.
class NullAudioBackend final : public AudioBackend
{
public:
    /// One recorded play request.
    struct PlayRecord
    {
        /// Name of the clip played.
        std::string clip;
        /// Source it was played on.
        AudioSourceId source = 0;
        /// True for PlayOneShot, false for Play.
        bool oneShot = false;
        /// Looping flag of a Play.
        bool loop = false;
        /// Source muted at the time.
        bool muted = false;
        /// Volume it would be heard at: source volume × one-shot scale × listener volume, 0 if muted.
        float volume = 0;
        /// Unscaled time of the request.
        double time = 0;
    };
    /// Number of recent plays kept by Recent().
    static constexpr std::size_t k_RecentCapacity = 64;
    /// Sources the backend has room for before its table grows.
    static constexpr std::size_t k_ReservedSources = 1100;

    /// A backend with no sources and listener volume 1.
    NullAudioBackend();

    /// See AudioBackend.
    AudioSourceId CreateSource() override;
    /// See AudioBackend.
    void DestroySource(AudioSourceId id) override;
    /// See AudioBackend.
    void SetSourceVolume(AudioSourceId id, float volume, bool mute) override;
    /// Records the play; the clip then plays for its length of unscaled time.
    void Play(AudioSourceId id, const AudioClip& clip, bool loop) override;
    /// Switching looping off lets the current round finish.
    void SetLoop(AudioSourceId id, bool loop) override;
    /// See AudioBackend.
    void Stop(AudioSourceId id) override;
    /// True while looping, or until the clip's length has passed since Play.
    bool IsPlaying(AudioSourceId id) const override;
    /// Records the one-shot (counted per clip name).
    void PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale) override;
    /// Clamped to [0, 1]; scales the volumes recorded from then on.
    void SetListenerVolume(float volume) override;

    /// Listener volume last set.
    float ListenerVolume() const { return m_listenerVolume; }
    /// Sources alive now.
    std::size_t SourceCount() const;
    /// One-shots played per clip name (muted ones included).
    const std::map<std::string, int, std::less<>>& OneShotCounts() const { return m_oneShots; }
    /// One-shots of one clip name.
    int OneShotCount(std::string_view clip) const;
    /// Main-channel plays of one clip name.
    int PlayCount(std::string_view clip) const;
    /// The last k_RecentCapacity plays, oldest first.
    std::vector<PlayRecord> Recent() const;
    /// Forgets what was recorded (sources are kept).
    void ClearRecord();

private:
    struct Source
    {
        bool used = false;
        bool mute = false;
        bool playing = false;
        bool loop = false;
        float volume = 1;
        float length = 0;
        double start = 0;
    };
    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    void Record(AudioSourceId id, const Source& s, const AudioClip& clip, bool oneShot, float scale);
    static double Now();

    std::vector<Source> m_sources;
    std::vector<AudioSourceId> m_free;
    float m_listenerVolume = 1;
    std::map<std::string, int, std::less<>> m_oneShots;
    std::map<std::string, int, std::less<>> m_plays;
    std::array<PlayRecord, k_RecentCapacity> m_recent;
    std::size_t m_recentNext = 0;
    std::size_t m_recentSize = 0;
};

} // namespace engine
