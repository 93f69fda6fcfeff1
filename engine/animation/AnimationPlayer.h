#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine
{

class Registry;

/// A simple clip player: one named clip with a length, played at a settable speed, looping or once.
/// The renderer reads NormalizedTime() to pose what the clip moves. Plays by itself when enabled if
/// playAutomatically; advances at FrameStage::Update while enabled (a disabled player holds still).
class AnimationPlayer : public Component
{
public:
    /// Scene-data fields: clip, clipLength, speed, loop, playAutomatically.
    static void Register(Registry& r);

    /// Plays the clip from its start.
    void Play();
    /// Plays `clip` (which becomes the player's clip) from its start.
    void Play(std::string_view clip);
    /// Stops and rewinds.
    void Stop();
    /// True while playing (a clip played once stops at its end).
    bool IsPlaying() const { return m_playing; }
    /// True while playing the clip named `clip`.
    bool IsPlaying(std::string_view clip) const { return m_playing && m_clip == clip; }

    /// Name of the clip.
    const std::string& Clip() const { return m_clip; }
    void SetClip(std::string clip) { m_clip = std::move(clip); }
    /// Seconds one pass of the clip takes at speed 1.
    float ClipLength() const { return m_clipLength; }
    void SetClipLength(float seconds) { m_clipLength = seconds; }
    /// Playback speed (1 = normal, 2 = twice as fast, negative = backwards).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// True when the clip repeats; otherwise it stops at its end.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// True when the clip starts whenever the player is enabled.
    bool PlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }

    /// Seconds into the clip.
    float Time() const { return static_cast<float>(m_time); }
    /// Position in the clip, in [0, 1) while looping, [0, 1] once.
    float NormalizedTime() const;
    /// Jumps to position `t` of the clip.
    void SetNormalizedTime(float t);

    /// One playback step of `dt` scaled seconds (the animation module calls it).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_clip;
    float m_clipLength = 1;
    float m_speed = 1;
    bool m_loop = true;
    bool m_playAutomatically = true;
    bool m_playing = false;
    double m_time = 0;
};

} // namespace engine
