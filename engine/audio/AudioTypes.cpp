/*
 * Registers the audio types with the given registry in one call, so callers need not name each.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine
{

void RegisterAudioTypes(Registry& r)
{
    AudioClip::Register(r);
    AudioSource::Register(r);
    AudioListener::Register(r);
}

} // namespace engine
