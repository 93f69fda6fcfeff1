#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/FrameTimeStats.h"
#include "engine/app/Report.h"

namespace engine
{

class InputRecording;
class Runtime;
class Window;

/// Runs the game: opens the store, loads content and the start scene, runs frames until the end,
/// writes the report. Headless runs use a fixed frame time and the seed, so they are reproducible.
class Application
{
public:
    explicit Application(AppOptions options);
    /// Called once the runtime and its modules exist, before the start scene loads (the game
    /// installs its services here, e.g. the autoplay bot).
    using Setup = std::function<void(Runtime& runtime, const AppOptions& options)>;
    void SetSetup(Setup setup) { m_setup = std::move(setup); }
    /// Runs to the end; returns the process exit status (0 normal end, 1 bad content or arguments).
    int Run();

    /// The content folder to use: the override, else the installed one, else the source tree's.
    static std::filesystem::path ResolveContentDir(const std::string& override, const char* argv0 = nullptr);
    /// Names a start scene may have: the build list's, then the other files of the scenes folder.
    static std::vector<std::string> SceneNames(const std::filesystem::path& content);

private:
    int Validate(const std::filesystem::path& content);
    int Play(const std::filesystem::path& content);

    /// What the loop watches between frames: report samples and the screenshot moment.
    struct FrameWatch
    {
        explicit FrameWatch(const AppOptions& options);
        // Samples are kept (streamed) only for --report.
        bool reporting = false;
        Report report;
        FrameTimeStats window; ///< the window loop's frames (empty headless)
        double nextSample = 0.0;
        bool screenshotTaken = false;
    };
    int RunWorld(Runtime& rt, const std::filesystem::path& content, InputRecording& recording);
    int RunHeadless(Runtime& rt, FrameWatch& watch);
    int RunWindowed(Runtime& rt, Window& window, FrameWatch& watch);
    void PaceFrame(std::chrono::steady_clock::time_point frameStart) const;
    bool AfterFrame(Runtime& rt, FrameWatch& watch);
    bool TakeScreenshot() const;
    static int Fail(const std::string& message);
    // Everything the command line names, checked before anything runs; "" when all is well.
    std::string CheckArguments(const std::filesystem::path& content) const;

    AppOptions m_options;
    Setup m_setup;
};

} // namespace engine
