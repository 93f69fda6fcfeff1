#pragma once
#include <filesystem>
#include <string>

#include "engine/app/AppOptions.h"

namespace engine
{

/// Runs the game: opens the store, loads content and the start scene, runs frames until the end,
/// writes the report. Headless runs use a fixed frame time and the seed, so they are reproducible.
class Application
{
public:
    explicit Application(AppOptions options);
    /// Runs to the end; returns the process exit status (0 normal end, 1 bad content or arguments).
    int Run();

    /// The content folder to use: the override, else the installed one, else the source tree's.
    static std::filesystem::path ResolveContentDir(const std::string& override, const char* argv0 = nullptr);

private:
    int Validate(const std::filesystem::path& content);
    int Play(const std::filesystem::path& content);

    AppOptions m_options;
};

} // namespace engine
