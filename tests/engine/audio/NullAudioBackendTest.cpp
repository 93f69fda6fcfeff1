/*
 * Checks how the recording backend hands out source ids and keeps its record of plays: a bounded
 * list of recent ones, and separate counts of main plays and one-shots by clip name. Each test
 * gets a fresh backend and a clip named Ding from the fixture, so ids and counts start from
 * nothing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"

using namespace engine;

namespace
{

class NullAudioBackendTest : public ::testing::Test
{
protected:
    NullAudioBackendTest()
    {
        clip.SetName("Ding");
        clip.SetLength(1);
    }
    NullAudioBackend backend;
    AudioClip clip;
};

TEST_F(NullAudioBackendTest, SourceIdsAreNeverZeroAndAreReusedAfterDestruction)
{
    const AudioSourceId a = backend.CreateSource();
    const AudioSourceId b = backend.CreateSource();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    backend.DestroySource(a);
    EXPECT_EQ(backend.SourceCount(), 1u);
    const AudioSourceId c = backend.CreateSource();
    EXPECT_EQ(c, a);
    EXPECT_EQ(backend.SourceCount(), 2u);
}

TEST_F(NullAudioBackendTest, ReusedSourceStartsSilentAndAtFullVolume)
{
    const AudioSourceId a = backend.CreateSource();
    // The first source is left quiet, muted and looping, so that any state surviving into the
    // reused id shows up below.
    backend.SetSourceVolume(a, 0.1f, true);
    backend.Play(a, clip, true);
    backend.DestroySource(a);
    const AudioSourceId b = backend.CreateSource();
    ASSERT_EQ(b, a);
    EXPECT_FALSE(backend.IsPlaying(b));
    backend.PlayOneShot(b, clip, 1);
    EXPECT_FALSE(backend.Recent().back().muted);
    EXPECT_FLOAT_EQ(backend.Recent().back().volume, 1);
}

TEST_F(NullAudioBackendTest, UnknownSourcesAreIgnored)
{
    // Zero is an id that CreateSource does not give, and 7 was not created here. Calls on either
    // must leave no trace in the counts or the recent list.
    backend.Play(0, clip, false);
    backend.PlayOneShot(7, clip, 1);
    backend.SetSourceVolume(7, 1, false);
    backend.Stop(7);
    backend.DestroySource(7);
    EXPECT_FALSE(backend.IsPlaying(7));
    EXPECT_EQ(backend.PlayCount("Ding"), 0);
    EXPECT_EQ(backend.OneShotCount("Ding"), 0);
    EXPECT_TRUE(backend.Recent().empty());
}

TEST_F(NullAudioBackendTest, RecentKeepsTheLatestPlaysOldestFirst)
{
    const AudioSourceId s = backend.CreateSource();
    const std::size_t total = NullAudioBackend::k_RecentCapacity + 5;
    // Each play carries its index as its volume, so the record shows which ones survived. Five
    // plays over capacity push out indices 0 to 4 and leave index 5 at the front, while the count
    // still covers them all.
    for (std::size_t i = 0; i < total; ++i)
        backend.PlayOneShot(s, clip, static_cast<float>(i) / total);
    const auto recent = backend.Recent();
    ASSERT_EQ(recent.size(), NullAudioBackend::k_RecentCapacity);
    EXPECT_FLOAT_EQ(recent.front().volume, 5.0f / total);
    EXPECT_FLOAT_EQ(recent.back().volume, static_cast<float>(total - 1) / total);
    EXPECT_EQ(backend.OneShotCount("Ding"), static_cast<int>(total));
}

TEST_F(NullAudioBackendTest, CountsAreKeptPerClipNameAndCleared)
{
    AudioClip other;
    other.SetName("Dong");
    const AudioSourceId s = backend.CreateSource();
    backend.PlayOneShot(s, clip, 1);
    backend.PlayOneShot(s, other, 1);
    backend.PlayOneShot(s, clip, 1);
    backend.Play(s, other, false);
    EXPECT_EQ(backend.OneShotCounts().size(), 2u);
    EXPECT_EQ(backend.OneShotCount("Ding"), 2);
    EXPECT_EQ(backend.OneShotCount("Dong"), 1);
    EXPECT_EQ(backend.PlayCount("Dong"), 1);
    // Clearing drops the record of plays but leaves the source in place.
    backend.ClearRecord();
    EXPECT_TRUE(backend.OneShotCounts().empty());
    EXPECT_TRUE(backend.Recent().empty());
    EXPECT_EQ(backend.SourceCount(), 1u);
}

} // namespace
