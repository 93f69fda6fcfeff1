/*
 * Drives an audio source against a null backend that plays no sound but records what it was asked
 * for. Tests set up the fixture's source, let time pass with Run, then look at IsPlaying or at the
 * backend's play counts, one-shot counts and recent entries. Main clips end by their length in
 * unscaled time, while one-shots are counted apart from them. Listener volume and the current
 * backend are shared by all sources, so changing either has to reach the sources that already
 * exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "engine/core/Time.h"

using namespace engine;
using audio_test::AudioFixture;

namespace
{

struct PlayCase
{
    const char* name;
    float length;
    bool loop;
    float timeScale;
    float elapsed;
    bool expectPlaying;
};

class AudioSourcePlayTest : public AudioFixture, public ::testing::WithParamInterface<PlayCase>
{
};

// Each case compares the elapsed time with the clip's length. A 1 s clip is over after 1.2 s even
// at time scale 0, so pausing the game does not hold sound back; a looping clip is still going at
// 3.5 s, and a clip of length 0 ends at once instead of playing forever.
TEST_P(AudioSourcePlayTest, ClipPlaysForItsLengthInUnscaledTime)
{
    const PlayCase& c = GetParam();
    AudioClip clip;
    audio_test::MakeClip(clip, "Clip", c.length);
    Time::SetTimeScale(c.timeScale);
    source->SetClip(&clip);
    source->SetLoop(c.loop);
    source->Play();
    Run(c.elapsed);
    EXPECT_EQ(source->IsPlaying(), c.expectPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourcePlayTest,
    ::testing::Values(PlayCase{"StillPlayingBeforeTheEnd", 1.0f, false, 1, 0.8f, true},
                      PlayCase{"DoneAfterItsLength", 1.0f, false, 1, 1.2f, false},
                      PlayCase{"TimeScaleZeroDoesNotHoldItBack", 1.0f, false, 0, 1.2f, false},
                      PlayCase{"SlowTimeDoesNotStretchIt", 1.0f, false, 0.1f, 1.2f, false},
                      PlayCase{"LoopKeepsPlaying", 1.0f, true, 1, 3.5f, true},
                      PlayCase{"UnknownLengthEndsAtOnce", 0.0f, false, 1, 0.1f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, StopEndsTheClipAndPlayRestartsIt)
{
    source->SetClip(&longClip);
    source->Play();
    // Together with the run after the restart this makes 3 s, more than the clip's 2 s; had Play
    // resumed the old position, the clip would be over by then.
    Run(1.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Run(1.5f); // a fresh start: 1.5 of 2 seconds
    EXPECT_TRUE(source->IsPlaying());
    // The restart is a second request to the backend, so both are counted.
    EXPECT_EQ(backend.PlayCount("Tune"), 2);
}

TEST_F(AudioFixture, SwitchingLoopOffLetsTheCurrentRoundFinish)
{
    source->SetClip(&longClip);
    source->SetLoop(true);
    source->Play();
    Run(4.5f); // half a second into the third round
    // The third round of the 2 s clip runs from 4 to 6 s. Switched off at 4.5 s, the source still
    // plays at 5.5 s and has ended by 6.2 s; the end is that of the current round, not 2 s after
    // the first start.
    source->SetLoop(false);
    Run(1.0f);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.7f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, SwitchingLoopOnDoesNotRestartAFinishedClip)
{
    source->SetClip(&shortClip);
    source->Play();
    Run(1.0f);
    // The clip has already ended here. Loop decides what happens at the end of a round and must
    // not bring back a clip that is past it.
    source->SetLoop(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, NothingPlaysWithoutAClipOrWhileInactive)
{
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(&longClip);
    source->SetEnabled(false);
    // The source now has a clip, so being disabled is the one thing that holds it back. The zero
    // counts below show that the requests do not even reach the backend.
    source->Play();
    source->PlayOneShot(&shortClip);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend.PlayCount("Tune"), 0);
    EXPECT_EQ(backend.OneShotCount("Blip"), 0);
}

TEST_F(AudioFixture, DeactivatingTheObjectStopsTheClip)
{
    source->SetClip(&longClip);
    // Looping rules out that the clip simply ran out, so it is the deactivation that stopped it;
    // activating the object again does not resume it.
    source->SetLoop(true);
    source->Play();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsTheClipWhenEnabled)
{
    SceneObject* o = SceneObject::Create("Music");
    // The object is inactive while the component is added, so the clip and the flag are in place
    // by the time activation enables the source.
    o->SetActive(false);
    AudioSource& s = o->AddComponent<AudioSource>();
    s.SetClip(&longClip);
    s.SetPlayOnAwake(true);
    o->SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapWithoutTouchingTheMainClip)
{
    source->SetClip(&longClip);
    source->Play();
    source->PlayOneShot(&shortClip);
    source->PlayOneShot(&shortClip);
    // One-shots neither stop nor restart the main clip: its play count stays at 1, and it is not
    // counted as a one-shot.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(backend.OneShotCount("Blip"), 2);
    EXPECT_EQ(backend.OneShotCount("Tune"), 0);
    EXPECT_EQ(backend.PlayCount("Tune"), 1);
}

struct VolumeCase
{
    const char* name;
    float sourceVolume;
    float scale;
    float listener;
    bool mute;
    float expected;
};

class AudioSourceVolumeTest : public AudioFixture, public ::testing::WithParamInterface<VolumeCase>
{
};

// The heard volume is the product of the three, for example 0.5 * 0.5 * 0.8 = 0.2. Source and
// listener volume are clamped first, so 3 counts as 1 and -2 as 0. Mute brings the volume to 0 and
// is also recorded as a flag, which tells a muted sound from one merely turned down.
TEST_P(AudioSourceVolumeTest, OneShotIsHeardAtSourceTimesScaleTimesListener)
{
    const VolumeCase& c = GetParam();
    source->SetVolume(c.sourceVolume);
    source->SetMute(c.mute);
    AudioListener::SetVolume(c.listener);
    source->PlayOneShot(&shortClip, c.scale);
    const auto recent = backend.Recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_TRUE(recent[0].oneShot);
    EXPECT_EQ(recent[0].muted, c.mute);
    EXPECT_FLOAT_EQ(recent[0].volume, c.expected);
    // Muted one-shots still count: the report shows what the game asked for.
    EXPECT_EQ(backend.OneShotCount("Blip"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceVolumeTest,
                         ::testing::Values(VolumeCase{"Full", 1, 1, 1, false, 1},
                                           VolumeCase{"AllThreeMultiply", 0.5f, 0.5f, 0.8f, false, 0.2f},
                                           VolumeCase{"MutedIsSilent", 1, 1, 1, true, 0},
                                           VolumeCase{"SourceVolumeIsClamped", 3, 1, 1, false, 1},
                                           VolumeCase{"ListenerVolumeIsClamped", 1, 1, -2, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, MuteChangeAppliesToTheSourceAlreadyPlaying)
{
    source->SetClip(&longClip);
    source->Play();
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying()); // muted sources keep playing
    // The one-shot serves as a probe: its recorded flag shows whether the mute change got through
    // to the backend while the main clip was playing.
    source->PlayOneShot(&shortClip);
    EXPECT_TRUE(backend.Recent().back().muted);
    source->SetMute(false);
    source->PlayOneShot(&shortClip);
    EXPECT_FALSE(backend.Recent().back().muted);
}

TEST_F(AudioFixture, ListenerVolumeReachesABackendMadeCurrentLater)
{
    AudioListener::SetVolume(0.3f);
    NullAudioBackend other;
    // The volume was set while another backend was current, so it has to be handed over on the
    // switch.
    AudioBackend::SetCurrent(&other);
    EXPECT_FLOAT_EQ(other.ListenerVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.3f);
}

TEST_F(AudioFixture, SourcesMoveToANewBackendWithTheirSettings)
{
    source->SetVolume(0.5f);
    source->PlayOneShot(&shortClip);
    NullAudioBackend other;
    AudioBackend::SetCurrent(&other);
    // The source got its place in the first backend with the one-shot above. This one must land in
    // the new backend alone and still carry the volume of 0.5 set before the switch.
    source->PlayOneShot(&shortClip);
    EXPECT_EQ(backend.OneShotCount("Blip"), 1);
    ASSERT_EQ(other.OneShotCount("Blip"), 1);
    EXPECT_FLOAT_EQ(other.Recent()[0].volume, 0.5f);
    // The new backend is a local, so the fixture's own is made current again before it goes out of
    // scope.
    AudioBackend::SetCurrent(&backend);
}

TEST_F(AudioFixture, DestroyedSourceGivesItsBackendSourceBack)
{
    source->PlayOneShot(&shortClip);
    EXPECT_EQ(backend.SourceCount(), 1u);
    SceneObject::Destroy(object.Get());
    // Carries out the destruction without stepping a frame. Afterwards the source handle tests
    // false and the backend's count is back to 0, so sources do not pile up there.
    rt.FlushDestroyed();
    EXPECT_FALSE(source);
    EXPECT_EQ(backend.SourceCount(), 0u);
}

TEST_F(AudioFixture, DestroyedClipLeavesTheSourceWithoutOne)
{
    // Held by a unique_ptr so that the clip can be destroyed while the source still refers to it.
    // The source has to read back null then, and Play has to behave as if no clip had been set.
    auto clip = std::make_unique<AudioClip>();
    audio_test::MakeClip(*clip, "Gone", 1);
    source->SetClip(clip.get());
    clip.reset();
    EXPECT_EQ(source->Clip(), nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend.PlayCount("Gone"), 0);
}

} // namespace
