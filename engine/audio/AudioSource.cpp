/*
 * Plays a component's clips through the current backend, using a source id it makes only when
 * first needed. The mute, loop and volume fields here are the lasting settings; the backend holds
 * a copy that the setters refresh. Calls that need the id go through Source(), which also notices
 * a backend switch.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/data/Registry.h"

namespace engine
{

AudioSource::~AudioSource()
{
    // A backend switched away from may be gone; only the current one is told.
    AudioBackend& backend = AudioBackend::Current();
    // The serial check matters because the same id on another backend may belong to a different
    // source.
    if (m_source != 0 && backend.Serial() == m_backendSerial) backend.DestroySource(m_source);
}

AudioSourceId AudioSource::Source() const
{
    AudioBackend& backend = AudioBackend::Current();
    if (m_source == 0 || backend.Serial() != m_backendSerial)
    {
        m_backendSerial = backend.Serial();
        m_source = backend.CreateSource();
        // A new backend source starts at full volume and unmuted, so the stored settings must
        // follow at once.
        backend.SetSourceVolume(m_source, m_volume, m_mute);
    }
    return m_source;
}

void AudioSource::SetMute(bool mute)
{
    m_mute = mute;
    // Without a source yet, storing the value is enough: Source() hands it over on creation.
    if (m_source != 0) AudioBackend::Current().SetSourceVolume(Source(), m_volume, m_mute);
}

void AudioSource::SetLoop(bool loop)
{
    m_loop = loop;
    // Source() does not pass the loop flag on; Play() does, with each start.
    if (m_source != 0) AudioBackend::Current().SetLoop(Source(), m_loop);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_source != 0) AudioBackend::Current().SetSourceVolume(Source(), m_volume, m_mute);
}

void AudioSource::Play()
{
    AudioClip* clip = m_clip.Get();
    if (!clip || !IsActiveAndEnabled()) return;
    AudioBackend::Current().Play(Source(), *clip, m_loop);
}

void AudioSource::Stop()
{
    if (m_source != 0) AudioBackend::Current().Stop(Source());
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale)
{
    // Checks that the clip is alive before it is dereferenced below.
    if (!engine::IsAlive(clip) || !IsActiveAndEnabled()) return;
    AudioBackend::Current().PlayOneShot(Source(), *clip, volumeScale);
}

bool AudioSource::IsPlaying() const
{
    // Asking a source that was never used makes nothing. After a backend switch, Source() makes a
    // fresh one, which is not playing yet.
    return m_source != 0 && AudioBackend::Current().IsPlaying(Source());
}

void AudioSource::OnEnable()
{
    if (m_playOnAwake) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::Register(Registry& r)
{
    r.Component<AudioSource>("AudioSource")
        .Field("mute", &AudioSource::m_mute)
        .Field("clip", &AudioSource::m_clip)
        .Field("loop", &AudioSource::m_loop)
        .Field("volume", &AudioSource::m_volume)
        .Field("playOnAwake", &AudioSource::m_playOnAwake);
}

} // namespace engine
