#pragma once
// A scratch folder per fuzzing process, and writing an input into it as a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz
{

inline const std::filesystem::path& ScratchDir()
{
    static const std::filesystem::path dir = []
    {
        auto d = std::filesystem::temp_directory_path() / ("mf-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzz
