#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Asset.h"

namespace engine
{

class Registry;

/// A sound asset: a name (the asset's), the file it is decoded from and its length in seconds.
class AudioClip : public Asset
{
public:
    /// Sound file, absolute or relative to the content root.
    const std::string& FilePath() const { return m_filePath; }
    /// Sets the sound file.
    void SetFilePath(std::string path) { m_filePath = std::move(path); }
    /// Length in seconds (0 when unknown).
    float Length() const { return m_length; }
    /// Sets the length (negative reads as 0).
    void SetLength(float seconds) { m_length = seconds < 0 ? 0 : seconds; }

    /// The sound file with a relative path resolved against the content root.
    std::filesystem::path ResolvedPath() const;

    /// Fills in an unknown length from the WAV header of the file, when there is one.
    void OnLoaded() override;

    /// Length in seconds of the PCM data of a WAV file; 0 when the file is missing or not a WAV.
    static float ReadWavLength(const std::filesystem::path& path);
    /// Folder relative clip paths are resolved against; when unset, the global asset database's root.
    static void SetContentRoot(std::filesystem::path root);
    /// The folder set with SetContentRoot (empty by default).
    static const std::filesystem::path& ContentRoot();

    /// Scene-data registration: "filePath", "length".
    static void Register(Registry& r);

private:
    std::string m_filePath;
    float m_length = 0;
};

} // namespace engine
