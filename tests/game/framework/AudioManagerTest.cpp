/*
 * Runs AudioManager in a real runtime with a backend that records what was played, and checks
 * playback, muting, volume and the saving of settings. The fixture owns the clips and builds the
 * small sound scene that the tests share; Load registers and loads it and hands back the manager
 * in it. A test then moves the clock, asks for sounds and compares the recorded counts, the state
 * of the sources and the stored preferences. Settings are read while the scene loads, so a test
 * that needs stored ones writes them before calling Load.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "FrameworkTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/framework/AudioManager.h"
#include "game/framework/SaveManager.h"

using namespace game;
using engine::AudioListener;
using engine::Ref;
using engine::SceneObject;
using engine::Time;

namespace
{

// What a station scene's sound setup looks like in scene data.
struct SoundScene
{
    // Without a SaveManager the audio settings can be neither read nor written, which the fallback
    // test relies on.
    bool withSaveManager = true;
    // Put on the music source before the manager is enabled, so a test can tell whether enabling
    // touched it.
    bool musicMutedInData = false;
};

class AudioManagerTest : public framework_test::FrameworkFixture
{
protected:
    AudioManagerTest()
    {
        // The tuples hold pointers, so the by-value loop variable still changes the fixture's own
        // clips. The names set here are the ones OneShotCount and PlayCount look up.
        for (auto [clip, name, length] :
             {std::tuple{&collect, "collect", 0.3f}, std::tuple{&drag, "drag", 0.3f},
              std::tuple{&music, "music", 30.0f}, std::tuple{&other, "other", 30.0f}})
        {
            clip->SetName(name);
            clip->SetLength(length);
        }
    }

    // Builds the sound objects into `s` (inside a scene load, so fields are set before creation).
    void Build(engine::Scene& s, const SoundScene& setup)
    {
        // With a save object, the audio object becomes the second one in the scene; the table test
        // finds it by that index.
        if (setup.withSaveManager) s.CreateObject("Save")->AddComponent<SaveManager>();
        SceneObject* o = s.CreateObject("Audio");
        AudioManager& m = o->AddComponent<AudioManager>();
        auto& musicSource = s.CreateObject("Music", &o->GetTransform())->AddComponent<engine::AudioSource>();
        auto& effectSource =
            s.CreateObject("Effects", &o->GetTransform())->AddComponent<engine::AudioSource>();
        musicSource.SetMute(setup.musicMutedInData);
        m.m_MusicSource.Reset(&musicSource);
        m.m_EffectSource.Reset(&effectSource);
        // OpenDoor has no row here, which the test for missing sounds depends on.
        m.m_Sounds = {{SoundID::Collect, &collect}, {SoundID::Drag, &drag}, {SoundID::MenuMusic, &music}};
    }
    // The returned reference lives as long as the loaded scene. Loading another scene leaves it
    // dangling, while `manager` turns empty.
    AudioManager& Load(const SoundScene& setup = {})
    {
        // The setup is captured by value because this builder runs again when Station is reloaded,
        // after the argument is gone.
        rt.Scenes().RegisterScene("Station",
                                  [this, setup](engine::Scene& s, std::string&)
                                  {
                                      Build(s, setup);
                                      return true;
                                  });
        EXPECT_TRUE(rt.Scenes().LoadScene("Station"));
        manager = rt.FindComponent<AudioManager>();
        return *manager;
    }
    // Runs the clock to exactly `t` scaled seconds in big steps (no accumulated rounding).
    void StartAt(float t)
    {
        // Halving is exact for floats, so 0.25 + 0.25 gives 0.5 with no rounding error. These
        // steps also run the first frame, in which the manager reads its sound table.
        rt.Step(t / 2);
        rt.Step(t / 2);
    }
    int Collects() const { return audio.OneShotCount("collect"); }

    engine::AudioClip collect, drag, music, other;
    Ref<AudioManager> manager;
};

// The scaled gap is frame times timeScale. The expected count covers both requests, so 1 means
// that the second was dropped.
struct IntervalCase
{
    const char* name;
    float frame; // unscaled seconds between the two requests
    float timeScale;
    int expectedPlays;
};

class AudioIntervalTest : public AudioManagerTest, public ::testing::WithParamInterface<IntervalCase>
{
};

TEST_P(AudioIntervalTest, SecondEffectPlaysOnlyAfterTheMinimumIntervalOfScaledTime)
{
    const IntervalCase& c = GetParam();
    AudioManager& m = Load();
    StartAt(0.5f);
    m.PlayEffect(SoundID::Collect);
    // The scale changes after the first effect, so just the gap is scaled: a frame of 0.15 at half
    // speed passes 0.075 seconds, less than the interval of 0.1, and the second request is
    // dropped.
    Time::SetTimeScale(c.timeScale);
    rt.Step(c.frame);
    m.PlayEffect(SoundID::Collect);
    EXPECT_EQ(Collects(), c.expectedPlays);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioIntervalTest,
                         ::testing::Values(IntervalCase{"HalfTheIntervalDrops", 0.05f, 1, 1},
                                           IntervalCase{"ExactlyTheIntervalPlays", 0.1f, 1, 2},
                                           IntervalCase{"LongerPlays", 0.3f, 1, 2},
                                           IntervalCase{"SlowTimeDropsWhatRealTimeWouldPlay", 0.15f, 0.5f, 1},
                                           IntervalCase{"SlowTimeStillPlaysOnceEnoughPassed", 0.2f, 0.5f, 2},
                                           IntervalCase{"StoppedTimeDropsEverything", 0.3f, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, StoppedClockDropsEveryEffectUntilTimeRunsAgain)
{
    AudioManager& m = Load();
    StartAt(0.5f);
    m.PlayEffect(SoundID::Collect);
    Time::SetTimeScale(0);
    // Three unscaled seconds go by while the scaled clock stands at 0.5, the time of the Collect,
    // so the gap stays zero. Asking for Drag shows that the interval is shared between sounds, not
    // kept for each one.
    for (int i = 0; i < 30; ++i)
    {
        rt.Step(0.1f);
        m.PlayEffect(SoundID::Drag);
    }
    EXPECT_EQ(audio.OneShotCount("drag"), 0);
    Time::SetTimeScale(1);
    rt.Step(0.1f);
    m.PlayEffect(SoundID::Drag);
    EXPECT_EQ(audio.OneShotCount("drag"), 1);
}

TEST_F(AudioManagerTest, EffectWhileSfxIsOffIsSilentButStillHoldsBackTheNext)
{
    AudioManager& m = Load();
    StartAt(0.5f);
    m.SetEnableSfx(false);
    m.PlayEffect(SoundID::Collect);
    EXPECT_FLOAT_EQ(m.m_LastSoundPlayTime, 0.5f);
    // Muting sits on the source: the one-shot is still sent and counted, and the muted flag of its
    // record is what shows the silence.
    ASSERT_EQ(Collects(), 1);
    EXPECT_TRUE(audio.Recent().back().muted);
    m.SetEnableSfx(true);
    // Just 0.05 of the 0.1 seconds have passed since the muted effect, so the audible one is
    // dropped and the count stays at 1.
    rt.Step(0.05f);
    m.PlayEffect(SoundID::Collect);
    EXPECT_EQ(Collects(), 1);
}

TEST_F(AudioManagerTest, NoneAndSoundsMissingFromTheTablePlayNothingAndHoldNothingBack)
{
    AudioManager& m = Load();
    StartAt(0.5f);
    m.PlayEffect(SoundID::None);
    m.PlayEffect(SoundID::OpenDoor); // not in this scene's table
    // A null pointer picks the overload that takes a clip.
    m.PlayEffect(nullptr);
    EXPECT_TRUE(audio.OneShotCounts().empty());
    // The last play time has not moved, so the Collect below may play at the same clock time.
    EXPECT_FLOAT_EQ(m.m_LastSoundPlayTime, 0);
    m.PlayEffect(SoundID::Collect);
    EXPECT_EQ(Collects(), 1);
}

TEST_F(AudioManagerTest, EffectClipCanBeGivenDirectly)
{
    AudioManager& m = Load();
    StartAt(0.5f);
    m.PlayEffect(&other);
    EXPECT_EQ(audio.OneShotCount("other"), 1);
}

TEST_F(AudioManagerTest, TableIsReadBeforeTheFirstFrameAndTheFirstRowOfASoundWins)
{
    rt.Scenes().RegisterScene(
        "Station",
        [this](engine::Scene& s, std::string&)
        {
            Build(s, {});
            // Adds a second clip for Collect as a fourth row, while the scene is still being built
            // and the manager has not read its table.
            s.Objects()[1]->GetComponent<AudioManager>()->m_Sounds.push_back({SoundID::Collect, &other});
            return true;
        });
    ASSERT_TRUE(rt.Scenes().LoadScene("Station"));
    AudioManager& m = *rt.FindComponent<AudioManager>();
    // Loading and enabling leave the lookup empty; it is filled by the first step.
    EXPECT_TRUE(m.m_Clips.empty());
    StartAt(0.5f);
    // Four rows with one repeated sound give three entries, and Collect keeps the clip of its
    // earlier row.
    EXPECT_EQ(m.m_Clips.size(), 3u);
    m.PlayEffect(SoundID::Collect);
    EXPECT_EQ(Collects(), 1);
    EXPECT_EQ(audio.OneShotCount("other"), 0);
}

TEST_F(AudioManagerTest, MusicAlreadyPlayingIsKeptWhateverClipIsAskedFor)
{
    AudioManager& m = Load();
    Frames(1); // the sound table is read before the first frame
    engine::AudioSource& source = *m.m_MusicSource;
    m.PlayMusic(SoundID::MenuMusic, true);
    EXPECT_TRUE(source.IsPlaying());
    // The whole request is ignored while music plays: neither the clip nor the loop flag changes
    // until StopMusic has been called.
    m.PlayMusic(&other, false);
    EXPECT_EQ(source.Clip(), &music);
    EXPECT_TRUE(source.Loop());
    EXPECT_EQ(audio.PlayCount("other"), 0);

    m.StopMusic();
    EXPECT_FALSE(source.IsPlaying());
    m.PlayMusic(&other, false);
    EXPECT_EQ(source.Clip(), &other);
    EXPECT_FALSE(source.Loop());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioManagerTest, SettersApplyToTheSourcesAndTheListener)
{
    AudioManager& m = Load();
    m.SetEnableMusic(false);
    m.SetEnableSfx(false);
    m.SetMasterVolume(0.6f);
    EXPECT_TRUE(m.m_MusicSource->Mute());
    EXPECT_TRUE(m.m_EffectSource->Mute());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f);
    // The backend is checked as well, because the listener could keep the new volume without
    // passing it on.
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0.6f);
    m.SetEnableMusic(true);
    EXPECT_FALSE(m.m_MusicSource->Mute());
    EXPECT_FALSE(m.EnableSfx());
}

TEST_F(AudioManagerTest, FreshInstallEnablesWithMusicAndEffectsOnAtAQuarterVolume)
{
    // The music source starts muted, so finding it unmuted proves that enabling wrote the setting
    // through to the source.
    AudioManager& m = Load({.withSaveManager = true, .musicMutedInData = true});
    EXPECT_TRUE(m.EnableMusic());
    EXPECT_TRUE(m.EnableSfx());
    EXPECT_FLOAT_EQ(m.MasterVolume(), 0.25f);
    EXPECT_FALSE(m.m_MusicSource->Mute());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
}

TEST_F(AudioManagerTest, StoredSettingsAreAppliedWhenEnabled)
{
    prefs.store->SetString("AudioSettings", R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.8})");
    AudioManager& m = Load();
    EXPECT_FALSE(m.EnableMusic());
    EXPECT_TRUE(m.m_MusicSource->Mute());
    EXPECT_TRUE(m.m_EffectSource->Mute());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.8f);
}

TEST_F(AudioManagerTest, WithoutASaveManagerEffectsGoOnAtLowVolumeAndMusicIsLeftAlone)
{
    // Each stored value differs from what is expected below, so a value taken from the store would
    // show.
    prefs.store->SetString("AudioSettings", R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.8})");
    AudioManager& m = Load({.withSaveManager = false, .musicMutedInData = true});
    EXPECT_TRUE(m.EnableSfx());
    EXPECT_FALSE(m.m_EffectSource->Mute());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.2f);
    // The flag and the source disagree here: EnableMusic is true, but the source keeps the mute
    // from the scene data because the music setting is not applied to it.
    EXPECT_TRUE(m.EnableMusic());
    EXPECT_TRUE(m.m_MusicSource->Mute());
    // Deactivating the object disables the manager, which is the moment settings are saved when
    // there is a SaveManager.
    m.GetObject().SetActive(false);
    // Nothing to save through.
    EXPECT_EQ(prefs.store->GetString("AudioSettings"),
              R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.8})");
}

TEST_F(AudioManagerTest, SettingsAreSavedWhenDisabledNotWhenChanged)
{
    AudioManager& m = Load();
    m.SetEnableMusic(false);
    m.SetMasterVolume(0.5f);
    EXPECT_FALSE(prefs.store->HasKey("AudioSettings"));
    m.SetEnabled(false);
    // Reopening the store makes the check depend on what reached the file.
    prefs.Reopen();
    const AudioSettings stored = SaveManager::Instance()->LoadAudioSettings();
    EXPECT_FALSE(stored.EnableMusic);
    EXPECT_TRUE(stored.EnableSfx);
    EXPECT_FLOAT_EQ(stored.MasterVolume, 0.5f);
}

TEST_F(AudioManagerTest, MusicSwitchedOffStaysOffInTheNextSceneAndBack)
{
    rt.Scenes().RegisterScene("Menu",
                              [this](engine::Scene& s, std::string&)
                              {
                                  Build(s, {});
                                  return true;
                              });
    AudioManager& first = Load();
    first.SetEnableMusic(false);
    first.SetMasterVolume(0.4f);
    // The settings travel through the store: the old manager saves when it is disabled with its
    // scene, and the new one loads when enabled. That works only if the save comes before the
    // load.
    ASSERT_TRUE(rt.Scenes().LoadScene("Menu"));
    // The Station manager is gone from here on, so `first` must not be used any more.
    EXPECT_FALSE(manager);
    AudioManager* menu = rt.FindComponent<AudioManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->EnableMusic());
    EXPECT_TRUE(menu->m_MusicSource->Mute());
    EXPECT_FLOAT_EQ(menu->MasterVolume(), 0.4f);
    ASSERT_TRUE(rt.Scenes().LoadScene("Station"));
    AudioManager* back = rt.FindComponent<AudioManager>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_MusicSource->Mute());
    // Destroying the Menu manager must not clear or keep the instance pointer that now belongs to
    // this one.
    EXPECT_EQ(AudioManager::Instance(), back);
}

} // namespace
