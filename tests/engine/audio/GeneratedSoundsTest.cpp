// The sounds written by tools/make_sounds.py and the clip assets that name them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"

namespace
{

// What ReadWav found. The fields may be partly filled while ok is false, so ok has to be checked
// first.
struct WavFormat
{
    bool ok = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
};

// Builds the value from little-endian bytes, the order WAV uses, whatever the host's order: 0x22
// 0x56 0 0 gives 22050. Each byte is made unsigned before its shift, so the top one cannot run
// into a sign bit.
std::uint32_t U32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

int U16(const unsigned char* p)
{
    return int(p[0]) | int(p[1]) << 8;
}

// Walks the chunks up to the data chunk and works out the length from its size, without reading
// samples. Mono 16-bit sound at 22050 Hz takes 44100 bytes a second, so 88200 data bytes give 2 s.
// A short read or a wrong signature returns with ok still false.
WavFormat ReadWav(const std::filesystem::path& path)
{
    WavFormat f;
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return f;
    if (std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
        std::string(riff.begin() + 8, riff.end()) != "WAVE")
        return f;
    std::array<unsigned char, 8> chunk{};
    std::uint32_t byteRate = 0;
    while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size()))
    {
        const std::string id(chunk.begin(), chunk.begin() + 4);
        const std::uint32_t size = U32(chunk.data() + 4);
        if (id == "fmt ")
        {
            std::array<unsigned char, 16> fmt{};
            // A fmt chunk may be longer than these 16 bytes but not shorter; the subtraction in
            // the seek below would wrap round otherwise.
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return f;
            f.format = U16(fmt.data());
            f.channels = U16(fmt.data() + 2);
            f.rate = static_cast<int>(U32(fmt.data() + 4));
            byteRate = U32(fmt.data() + 8);
            f.bits = U16(fmt.data() + 14);
            // Skips what is left of the chunk: with a size of 18, two more bytes.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1)), std::ios::cur);
        }
        else if (id == "data")
        {
            // A data chunk met before any fmt chunk leaves byteRate at zero; ok then stays false
            // and the division is not made.
            f.ok = byteRate > 0;
            f.seconds = f.ok ? double(size) / byteRate : 0;
            return f;
        }
        else
        {
            // Chunks start on even offsets, and the pad byte is not counted in the size: a size of
            // 5 moves 6 bytes. Without it the next header would be read one byte off.
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return f;
}

const std::filesystem::path k_Content = METRO_SOURCE_CONTENT_DIR;

TEST(GeneratedSounds, AreShortMono16BitPcmAt22050Hz)
{
    std::uintmax_t total = 0;
    for (const char* name :
         {"Collect", "OpenDoor", "ButtonSound", "MenuMusic", "Drag", "voice1", "voice2", "voice3"})
    {
        SCOPED_TRACE(name);
        const std::filesystem::path path = k_Content / "sounds" / (std::string(name) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const WavFormat f = ReadWav(path);
        ASSERT_TRUE(f.ok) << "no readable WAV header in " << path;
        EXPECT_EQ(f.format, 1); // PCM
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.bits, 16);
        EXPECT_EQ(f.rate, 22050);
        EXPECT_GT(f.seconds, 0.0);
        EXPECT_LT(f.seconds, 10.0);
        total += std::filesystem::file_size(path);
    }
    // The limit is 1 MiB, 1048576 bytes, for all eight files together.
    EXPECT_LT(total, 1u << 20);
}

TEST(GeneratedSounds, ClipAssetsNameExistingFilesOfTheirLength)
{
    struct Case
    {
        const char* asset;
        const char* clipName;
    };
    const Case cases[] = {
        {"assets/sounds/Collect.json", "Collect"},
        {"assets/sounds/OpenDoor.json", "OpenDoor"},
        {"assets/sounds/ButtonSound.json", "ButtonSound"},
        {"assets/sounds/MenuMusic.json", "MenuMusic"},
        {"assets/sounds/Drag.json", "Drag"},
        {"assets/passengers/voice_1.json", "Voice 1"},
        {"assets/passengers/voice_2.json", "Voice 2"},
        {"assets/passengers/voice_3.json", "Voice 3"},
    };
    engine::Registry registry;
    engine::RegisterAudioTypes(registry);
    engine::AssetDatabase db(registry);
    db.SetContentRoot(k_Content.string());
    // The database finds the JSON assets under its own root, while clips resolve their sound files
    // against this static one. Both must point at the same directory.
    engine::AudioClip::SetContentRoot(k_Content);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asset);
        std::string error;
        const engine::AudioClip* clip = db.Load<engine::AudioClip>(c.asset, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Name(), c.clipName);
        const WavFormat f = ReadWav(clip->ResolvedPath());
        ASSERT_TRUE(f.ok) << clip->ResolvedPath();
        // A length written in the asset must match the sound it names.
        EXPECT_NEAR(clip->Length(), f.seconds, 0.02);
    }
    engine::AudioClip::SetContentRoot({});
}

} // namespace
