/*
 * Finds a clip's sound file and works out its length from the WAV header without decoding any
 * sound. OnLoaded resolves the path, then ReadWavLength walks the chunks until it has both a byte
 * rate and a data size. The content root set here is shared by all clips.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"

namespace engine
{

namespace
{

std::filesystem::path& Root()
{
    static std::filesystem::path root;
    return root;
}

std::uint32_t ReadU32(const unsigned char* p)
{
    // Puts the lowest byte first, as WAV stores it: 10 B1 02 00 (hex) gives 0x2B110, or 176400.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

std::filesystem::path AudioClip::ResolvedPath() const
{
    std::filesystem::path path(m_filePath);
    if (path.is_relative() && !path.empty())
    {
        // A root set by SetContentRoot wins over the asset database's. With neither, the path
        // stays relative to the working directory.
        const std::filesystem::path root =
            Root().empty() ? std::filesystem::path(AssetDatabase::Global().ContentRoot()) : Root();
        if (!root.empty()) path = root / path;
    }
    return path;
}

void AudioClip::OnLoaded()
{
    // A length from the scene data is kept, and the file is not opened.
    if (m_length > 0 || m_filePath.empty()) return;
    m_length = ReadWavLength(ResolvedPath());
}

float AudioClip::ReadWavLength(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return 0;
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        return 0;

    // Stays 0 until the format chunk is read. The length is the data size over this rate: 352800
    // bytes at 176400 bytes per second last 2 seconds.
    std::uint32_t byteRate = 0;
    std::array<unsigned char, 8> header{};
    while (in.read(reinterpret_cast<char*>(header.data()), header.size()))
    {
        const std::string_view id(reinterpret_cast<char*>(header.data()), 4);
        const std::uint32_t size = ReadU32(header.data() + 4);
        if (id == "fmt ")
        {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return 0;
            byteRate = ReadU32(fmt.data() + 8);
            // Skips what is left of a longer format chunk, plus its padding: a size of 18 leaves 2
            // bytes to pass over.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1)), std::ios::cur);
        }
        else if (id == "data")
        {
            // A data chunk before its format cannot be timed.
            return byteRate > 0 ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.0f;
        }
        else
        {
            // Chunks are padded to an even size.
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    // The file ended before a data chunk turned up, so the length is unknown.
    return 0;
}

void AudioClip::SetContentRoot(std::filesystem::path root)
{
    Root() = std::move(root);
}

const std::filesystem::path& AudioClip::ContentRoot()
{
    return Root();
}

void AudioClip::Register(Registry& r)
{
    r.Asset<AudioClip>("AudioClip")
        .Field("filePath", &AudioClip::m_filePath)
        .Field("length", &AudioClip::m_length);
}

} // namespace engine
