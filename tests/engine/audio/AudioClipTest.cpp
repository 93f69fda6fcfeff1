/*
 * Builds small WAV files byte by byte and checks the length in seconds that a clip gets from them.
 * The length is the size of the data chunk divided by the bytes per second, whatever other chunks
 * come first, and an unreadable file gives 0. On loading, a clip without a length resolves its
 * path against the clip content root, or against the asset database's root if none is set. Both
 * roots are global state, so the tests put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{

// Low byte first, as WAV requires: 22050 is 0x5622 and becomes 22 56 00 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// A PCM WAV with an optional odd-sized chunk before "fmt " and extra bytes in the format chunk.
std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t frames,
                bool extraChunk)
{
    std::string body = "WAVE";
    if (extraChunk)
    {
        body += "LIST";
        // The size leaves out the padding byte: it says 3, yet the next chunk starts 4 bytes on. A
        // reader that skips just 3 would miss "fmt ".
        PutU32(body, 3);
        body += "abc";
        body.push_back('\0'); // padding to an even size
    }
    body += "fmt ";
    // 18 bytes are the 16 of the plain PCM format plus the two of cbSize, so a reader must go by
    // this size and not assume 16.
    PutU32(body, 18);
    PutU16(body, 1);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * channels * bits / 8);
    PutU16(body, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(body, bits);
    PutU16(body, 0); // cbSize
    body += "data";
    // For 11025 mono frames of 16 bits this is 22050 bytes; at 22050 * 2 = 44100 bytes per second
    // they last 0.5 s.
    const std::uint32_t bytes = frames * channels * bits / 8;
    PutU32(body, bytes);
    body.append(bytes, '\0');
    std::string file = "RIFF";
    // The RIFF size counts everything after itself, "WAVE" included, but not the 8 bytes of "RIFF"
    // and the size.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// A parameterised test's name has a slash, which would make a folder inside the one removed.
std::string FlatTestName()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

class AudioClipTest : public ::testing::Test
{
protected:
    // Process id and test name together give each test its own folder, so removing one cannot take
    // another test's files.
    AudioClipTest()
        : dir(fs::temp_directory_path() / ("mf-audio-" + std::to_string(::getpid()) + "-" + FlatTestName()))
    {
        fs::create_directories(dir);
    }
    ~AudioClipTest() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
        // The root is static and would otherwise point the next test at a removed folder.
        AudioClip::SetContentRoot({});
    }
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is closed before the path is returned, so callers can read the file
        // at once.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path dir;
};

struct WavCase
{
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint32_t frames;
    bool extraChunk;
    float seconds;
};

class WavLengthTest : public AudioClipTest, public ::testing::WithParamInterface<WavCase>
{
};

TEST_P(WavLengthTest, LengthComesFromTheDataChunk)
{
    const WavCase& c = GetParam();
    const fs::path p = Write("clip.wav", Wav(c.rate, c.channels, c.bits, c.frames, c.extraChunk));
    EXPECT_NEAR(AudioClip::ReadWavLength(p), c.seconds, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, WavLengthTest,
                         ::testing::Values(WavCase{"MonoSixteenBit", 22050, 1, 16, 11025, false, 0.5f},
                                           WavCase{"StereoEightBit", 8000, 2, 8, 2000, false, 0.25f},
                                           WavCase{"ChunkBeforeFormat", 44100, 1, 16, 44100, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, UnreadableFilesHaveNoLength)
{
    EXPECT_EQ(AudioClip::ReadWavLength(dir / "missing.wav"), 0);
    EXPECT_EQ(AudioClip::ReadWavLength(Write("text.wav", "not a sound at all")), 0);
    std::string truncated = Wav(8000, 1, 8, 800, false);
    // The format data starts at byte 20, after the 12-byte RIFF header and 8 bytes of chunk
    // header, and would run to 38.
    truncated.resize(30); // inside the format chunk
    EXPECT_EQ(AudioClip::ReadWavLength(Write("short.wav", truncated)), 0);
}

TEST_F(AudioClipTest, LoadingFillsAnUnknownLengthFromTheFileUnderTheContentRoot)
{
    // 4000 bytes at 8000 per second give 0.5 s. The second clip reads the same file but keeps the
    // 3 s it was given, since loading fills in a length just where none is known.
    Write("beep.wav", Wav(8000, 1, 8, 4000, false));
    AudioClip::SetContentRoot(dir);
    AudioClip unknown;
    unknown.SetFilePath("beep.wav");
    unknown.OnLoaded();
    EXPECT_NEAR(unknown.Length(), 0.5f, 1e-6);

    AudioClip given;
    given.SetFilePath("beep.wav");
    given.SetLength(3);
    given.OnLoaded();
    EXPECT_EQ(given.Length(), 3);
}

TEST_F(AudioClipTest, WithoutARootOfItsOwnTheClipLooksUnderTheContentFolder)
{
    Write("beep.wav", Wav(8000, 1, 8, 2000, false));
    AssetDatabase& db = AssetDatabase::Global();
    // A copy, since the root is replaced next. It is put back before the check, so a failure
    // leaves the global database as it was.
    const std::string previous = db.ContentRoot();
    db.SetContentRoot(dir.string());
    AudioClip clip;
    clip.SetFilePath("beep.wav");
    clip.OnLoaded();
    db.SetContentRoot(previous);
    EXPECT_NEAR(clip.Length(), 0.25f, 1e-6);
}

} // namespace
