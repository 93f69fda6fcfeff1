#pragma once
#include "engine/core/Component.h"

namespace engine
{

class Registry;

/// The ear of the scene (usually on the camera); its static volume scales every sound of the game.
class AudioListener : public Component
{
public:
    /// Global output volume in [0, 1] (1 at start).
    static float Volume();
    /// Sets the global output volume (clamped to [0, 1]) on the current backend.
    static void SetVolume(float volume);

    /// Scene-data registration (no fields).
    static void Register(Registry& r);
};

} // namespace engine
