#pragma once
// The sound device of the platform being built: SDL_mixer on desktop, Web Audio in the browser.
#ifdef __EMSCRIPTEN__
#include "engine/audio/web/WebAudioBackend.h"
#else
#include "engine/audio/SdlMixerAudioBackend.h"
#endif

namespace engine
{

#ifdef __EMSCRIPTEN__
/// The platform's audio device backend.
using DeviceAudioBackend = WebAudioBackend;
#else
/// The platform's audio device backend.
using DeviceAudioBackend = SdlMixerAudioBackend;
#endif

} // namespace engine
