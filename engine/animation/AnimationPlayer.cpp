/*
 * Keeps the playback clock of one clip. Enabling the component enters it in the animation system's
 * list, from where Advance is called each update, and disabling takes it out. The play and stop
 * calls only set the clock and the playing flag that Advance works on.
 */
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"

namespace engine
{

void AnimationPlayer::Register(Registry& r)
{
    r.Component<AnimationPlayer>("AnimationPlayer")
        .Field("clip", &AnimationPlayer::m_clip)
        .Field("clipLength", &AnimationPlayer::m_clipLength)
        .Field("speed", &AnimationPlayer::m_speed)
        .Field("loop", &AnimationPlayer::m_loop)
        .Field("playAutomatically", &AnimationPlayer::m_playAutomatically);
}

void AnimationPlayer::OnEnable()
{
    AnimationSystem::Current().Add(this);
    if (m_playAutomatically) Play();
}

void AnimationPlayer::OnDisable()
{
    // FindModule can return null, in which case there is no list to leave.
    if (auto* system = Runtime::Current().FindModule<AnimationSystem>()) system->Remove(this);
}

void AnimationPlayer::Play()
{
    m_playing = true;
    // Backward playback starts at the end, so that it has the whole clip to run through.
    m_time = m_speed < 0 ? m_clipLength : 0;
}

void AnimationPlayer::Play(std::string_view clip)
{
    m_clip = std::string(clip);
    Play();
}

void AnimationPlayer::Stop()
{
    m_playing = false;
    m_time = 0;
}

float AnimationPlayer::NormalizedTime() const
{
    // Guards the division: a clip without length reports 0.
    return m_clipLength > 0 ? static_cast<float>(m_time / m_clipLength) : 0.0f;
}

void AnimationPlayer::SetNormalizedTime(float t)
{
    m_time = static_cast<double>(t) * m_clipLength;
}

void AnimationPlayer::Advance(float dt)
{
    if (!m_playing || m_clipLength <= 0) return;
    m_time += static_cast<double>(dt) * m_speed;
    const double length = m_clipLength;
    if (m_loop)
    {
        m_time = std::fmod(m_time, length);
        // fmod keeps the sign of its input, so backward play can give a negative rest: with length
        // 2, -0.5 becomes 1.5.
        if (m_time < 0) m_time += length;
        return;
    }
    if (m_time >= length || m_time <= 0)
    {
        // Lands exactly on the end that was passed, so the last pose holds.
        m_time = std::clamp(m_time, 0.0, length);
        m_playing = false;
    }
}

} // namespace engine
