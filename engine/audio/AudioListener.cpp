/*
 * Keeps the global volume and passes each change to the current backend.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/data/Registry.h"

namespace engine
{

namespace
{
// Held outside the backends, so that AudioBackend::SetCurrent can hand it to the next one.
float g_volume = 1;
} // namespace

float AudioListener::Volume()
{
    return g_volume;
}

void AudioListener::SetVolume(float volume)
{
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().SetListenerVolume(g_volume);
}

void AudioListener::Register(Registry& r)
{
    r.Component<AudioListener>("AudioListener");
}

} // namespace engine
