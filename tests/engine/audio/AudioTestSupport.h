/*
 * Gives audio tests a running engine whose sounds go to a recording backend. The backend is made
 * current before the source component is added and withdrawn after each test, with the listener
 * volume put back to 1 on both sides. Sound time moves only when a test calls Run.
 */
#pragma once
// A runtime with a recording audio backend and one object carrying an AudioSource.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace audio_test
{

inline void MakeClip(engine::AudioClip& clip, std::string name, float length)
{
    clip.SetName(std::move(name));
    clip.SetLength(length);
}

class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::AudioBackend::SetCurrent(&backend);
        engine::AudioListener::SetVolume(1);
        object = engine::SceneObject::Create("Speaker");
        source = &object->AddComponent<engine::AudioSource>();
        MakeClip(shortClip, "Blip", 0.5f);
        MakeClip(longClip, "Tune", 2.0f);
    }
    void TearDown() override
    {
        engine::AudioListener::SetVolume(1);
        // Members are destroyed in reverse order, the backend before the runtime, so the shared
        // setting must let go of it first.
        engine::AudioBackend::SetCurrent(nullptr);
    }
    // Advances unscaled time in frames of at most 0.1 s.
    void Run(float seconds)
    {
        // Run(0.25f) steps 0.1, 0.1 and about 0.05; the small threshold keeps float residue from
        // adding another frame.
        for (; seconds > 1e-6f; seconds -= 0.1f)
            rt.Step(seconds < 0.1f ? seconds : 0.1f);
    }

    engine::Runtime rt;
    engine::NullAudioBackend backend;
    engine::AudioClip shortClip;
    engine::AudioClip longClip;
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::AudioSource> source;
};

} // namespace audio_test
