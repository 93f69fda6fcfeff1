#pragma once

namespace engine
{

class Registry;

/// Registers the audio components and assets (AudioClip, AudioSource, AudioListener) for scene data.
void RegisterAudioTypes(Registry& r);

} // namespace engine
