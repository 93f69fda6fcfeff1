// The SDL_mixer backend on the dummy audio driver: device, clip decoding, channels and volumes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"

namespace
{

// Clips are not copyable: they are filled in place.
void SetClip(engine::AudioClip& clip, const std::string& name, const std::string& file)
{
    clip.SetName(name);
    clip.SetFilePath(file);
}

void Wait(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SdlMixerBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument keeps a driver already set in the environment. This has to come before
        // Open, since SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioClip::SetContentRoot(METRO_SOURCE_CONTENT_DIR);
        std::string error;
        // A fatal failure here makes gtest skip the test body but still run TearDown, so the tests
        // can rely on an open backend.
        ASSERT_TRUE(backend.Open(error)) << error;
        source = backend.CreateSource();
        SetClip(music, "MenuMusic", "sounds/MenuMusic.wav");
        SetClip(chime, "Collect", "sounds/Collect.wav");
        SetClip(click, "ButtonSound", "sounds/ButtonSound.wav");
    }
    void TearDown() override
    {
        // The clips are declared after the backend and so are destroyed before it; closing here
        // happens while they still exist.
        backend.Close();
        engine::AudioClip::SetContentRoot({});
    }

    engine::SdlMixerAudioBackend backend;
    engine::AudioSourceId source = 0;
    // 8 s long: still playing whenever a test looks.
    engine::AudioClip music;
    engine::AudioClip chime;
    // 0.04 s long: over almost at once.
    engine::AudioClip click;
};

TEST_F(SdlMixerBackendTest, OpensOnTheDummyDriverAndDecodesEveryGeneratedSound)
{
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    for (const char* name :
         {"Collect", "OpenDoor", "ButtonSound", "MenuMusic", "Drag", "voice1", "voice2", "voice3"})
    {
        engine::AudioClip clip;
        SetClip(clip, name, std::string("sounds/") + name + ".wav");
        std::string error;
        EXPECT_TRUE(backend.LoadClip(clip, error)) << name << ": " << error;
    }
}

TEST_F(SdlMixerBackendTest, SecondBackendCannotTakeTheOpenMixer)
{
    // SDL_mixer has one set of channels for the whole process, so two open backends would
    // interfere with each other. The fixture's backend already holds the mixer, and the second one
    // has to be refused with a message.
    engine::SdlMixerAudioBackend other;
    std::string error;
    EXPECT_FALSE(other.Open(error));
    EXPECT_NE(error.find("mixer"), std::string::npos) << error;
}

TEST_F(SdlMixerBackendTest, OneShotsOverlapOnOneSourceBesideItsMainClip)
{
    backend.Play(source, music, true);
    backend.PlayOneShot(source, chime, 1);
    backend.PlayOneShot(source, chime, 1);

    const std::vector<int> shots = backend.OneShotChannels(source);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0], shots[1]);
    for (int ch : shots)
        EXPECT_TRUE(Mix_Playing(ch)) << ch;
    const int main = backend.MainChannel(source);
    ASSERT_GE(main, 0);
    EXPECT_NE(main, shots[0]);
    EXPECT_NE(main, shots[1]);
    EXPECT_TRUE(backend.IsPlaying(source));

    // Stop ends the one-shots together with the main clip. The main channel number was taken
    // beforehand, so the mixer itself can be asked as well as the backend.
    backend.Stop(source);
    EXPECT_FALSE(backend.IsPlaying(source));
    EXPECT_TRUE(backend.OneShotChannels(source).empty());
    EXPECT_FALSE(Mix_Playing(main));
}

TEST_F(SdlMixerBackendTest, MoreOneShotsThanStartingChannelsAllPlay)
{
    // SDL_mixer has 8 channels by default and refuses a play when none is free, so forty sounds at
    // once need the backend to allocate more. The long clip keeps the early ones from ending
    // before the count.
    for (int i = 0; i < 40; ++i)
        backend.PlayOneShot(source, music, 1);
    EXPECT_EQ(backend.OneShotChannels(source).size(), 40u);
}

TEST_F(SdlMixerBackendTest, SourcesDoNotShareChannelsOrStopEachOther)
{
    const engine::AudioSourceId other = backend.CreateSource();
    backend.Play(source, music, true);
    backend.Play(other, music, true);
    ASSERT_NE(backend.MainChannel(source), backend.MainChannel(other));
    // Destroying a source silences its own channels only, and its id then reads as not playing.
    backend.DestroySource(other);
    EXPECT_TRUE(backend.IsPlaying(source));
    EXPECT_FALSE(backend.IsPlaying(other));
}

TEST_F(SdlMixerBackendTest, VolumeMuteAndListenerReachThePlayingChannels)
{
    struct Case
    {
        float volume;
        bool mute;
        float oneShotScale;
        float listener;
        int mainVolume;
        int oneShotVolume;
    };
    // The main volume is source volume times listener volume on a scale of 128, and a one-shot is
    // also multiplied by its own scale. In the fifth row, 0.5 * 0.5 * 128 gives 32 for the main
    // clip, and half of that, 16, for the one-shot. The row with 2 and 3 shows the result held at
    // the maximum, and mute gives zero whatever the rest.
    const Case cases[] = {
        {1, false, 1, 1, MIX_MAX_VOLUME, MIX_MAX_VOLUME},
        {0.5f, false, 1, 1, 64, 64},
        {1, false, 0.25f, 1, MIX_MAX_VOLUME, 32},
        {1, false, 1, 0.5f, 64, 64},
        {0.5f, false, 0.5f, 0.5f, 32, 16},
        {1, true, 1, 1, 0, 0},
        {2, false, 1, 3, MIX_MAX_VOLUME, MIX_MAX_VOLUME},
        {0.5f, true, 0.5f, 0.5f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " mute " << c.mute << " scale "
                                        << c.oneShotScale << " listener " << c.listener);
        // Back to full volume before playing, so that values left by the previous case cannot make
        // the channels right from the start.
        backend.SetSourceVolume(source, 1, false);
        backend.SetListenerVolume(1);
        backend.Play(source, music, true);
        backend.PlayOneShot(source, music, c.oneShotScale);
        // Changed while playing: they must reach the channels already running.
        backend.SetSourceVolume(source, c.volume, c.mute);
        backend.SetListenerVolume(c.listener);

        const int main = backend.MainChannel(source);
        const std::vector<int> shots = backend.OneShotChannels(source);
        ASSERT_GE(main, 0);
        ASSERT_EQ(shots.size(), 1u);
        // A volume of -1 makes Mix_Volume report the current value without changing it.
        EXPECT_EQ(Mix_Volume(main, -1), c.mainVolume);
        EXPECT_EQ(Mix_Volume(shots[0], -1), c.oneShotVolume);
        // Also empties the list of one-shots, so the next case again finds exactly one.
        backend.Stop(source);
    }
}

TEST_F(SdlMixerBackendTest, ClipPlayedOnceEndsAndLoopingRunsUntilSwitchedOff)
{
    backend.Play(source, click, false);
    EXPECT_TRUE(backend.IsPlaying(source));
    // The clip lasts 0.04 s, so this wait is about six times its length and leaves room for
    // buffering.
    Wait(250);
    EXPECT_FALSE(backend.IsPlaying(source));

    backend.Play(source, click, true);
    // Long enough for about six passes, so a clip still playing afterwards cannot be in its first
    // one.
    Wait(250);
    EXPECT_TRUE(backend.IsPlaying(source));
    // The test leaves open whether the sound ends at once or with the current pass; it has to be
    // over within the wait either way.
    backend.SetLoop(source, false);
    Wait(250);
    EXPECT_FALSE(backend.IsPlaying(source));

    // Switched on while playing once, the clip keeps going past its end.
    backend.Play(source, chime, false);
    backend.SetLoop(source, true);
    Wait(600);
    EXPECT_TRUE(backend.IsPlaying(source));
}

TEST_F(SdlMixerBackendTest, MissingFileFailsNamingItAndWarnsOncePerFile)
{
    engine::AudioClip missing;
    SetClip(missing, "Ghost", "sounds/NoSuchSound.wav");
    std::string error;
    EXPECT_FALSE(backend.LoadClip(missing, error));
    EXPECT_NE(error.find("NoSuchSound.wav"), std::string::npos) << error;

    std::vector<std::string> warnings;
    // Installed after the direct LoadClip call, so only warnings raised by the two plays below are
    // collected. One arrives for both, although they go through different methods.
    engine::Log::SetSink(
        [&](engine::LogLevel level, std::string_view msg)
        {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(msg);
        });
    backend.Play(source, missing, true);
    backend.PlayOneShot(source, missing, 1);
    // The sink writes to a local vector, so it has to be detached before that vector goes away.
    engine::Log::SetSink(nullptr);

    EXPECT_FALSE(backend.IsPlaying(source));
    EXPECT_TRUE(backend.OneShotChannels(source).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchSound.wav"), std::string::npos) << warnings[0];
}

// A backend that was not opened still hands out ids and accepts plays, but starts nothing and
// reports an error on loading. It has its own suite name because gtest does not let TEST and
// TEST_F share one, and the fixture would open the backend.
TEST(SdlMixerBackendClosed, KeepsSourcesAndPlaysNothing)
{
    engine::SdlMixerAudioBackend backend;
    const engine::AudioSourceId id = backend.CreateSource();
    EXPECT_NE(id, 0u);
    engine::AudioClip clip;
    SetClip(clip, "Collect", "sounds/Collect.wav");
    backend.Play(id, clip, true);
    EXPECT_FALSE(backend.IsPlaying(id));
    std::string error;
    EXPECT_FALSE(backend.LoadClip(clip, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
