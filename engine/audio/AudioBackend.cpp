/*
 * Tracks the audio backend in use and falls back to a silent default when none is set.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine
{

namespace
{

std::uint64_t g_nextSerial = 0;
AudioBackend* g_current = nullptr;

AudioBackend& DefaultBackend()
{
    static NullAudioBackend backend;
    // Runs once, giving the default the listener volume before its first use.
    static const bool primed = (backend.SetListenerVolume(AudioListener::Volume()), true);
    (void)primed;
    return backend;
}

} // namespace

// Serials start at 1, so an AudioSource's initial 0 matches no backend.
AudioBackend::AudioBackend() : m_serial(++g_nextSerial) {}

AudioBackend::~AudioBackend()
{
    if (g_current == this) g_current = nullptr;
}

AudioBackend& AudioBackend::Current()
{
    if (g_current) return *g_current;
    return DefaultBackend();
}

void AudioBackend::SetCurrent(AudioBackend* backend)
{
    g_current = backend;
    Current().SetListenerVolume(AudioListener::Volume());
}

} // namespace engine
