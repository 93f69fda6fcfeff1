#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class AudioClip;
class AudioSource;
class Registry;
} // namespace engine

namespace game
{

// Plays one of the passenger's voice clips.
class CharacterSpeakManager : public engine::Component
{
public:
    engine::Ref<engine::AudioSource> m_AudioSource;
    // At least one.
    std::vector<engine::Ref<engine::AudioClip>> clips;

    // A one-shot: it may overlap a clip still playing.
    void PlayRandomSpeak();

    static void Register(engine::Registry& r);
};

} // namespace game
