#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine
{

/// What the command line asked for.
struct AppOptions
{
    bool headless = false;
    std::string scene;             ///< start scene; empty = build index 0
    std::optional<double> seconds; ///< stop after this much unscaled game time
    int fps = 60;                  ///< fixed frame rate of headless runs
    std::uint32_t seed = 1;
    std::string prefs;  ///< key-value store path override
    std::string report; ///< report file
    bool validate = false;
    std::string content; ///< content folder override
    bool autoplay = false; ///< the bot plays through the pointer
    std::string record;    ///< write every pointer event with its frame here
    std::string replay;    ///< feed back the pointer events of this recording
    std::string screenshot;              ///< PNG written at `screenshotAt` (or at the end)
    std::optional<double> screenshotAt;  ///< unscaled game time of the screenshot
    bool showFps = false;                ///< the frames-per-second overlay
    std::string analyticsLog;            ///< analytics events go here (JSON lines); empty: nowhere
};

/// Parses argv into `options`. Returns true to go on; false with `exitCode` set when the program
/// should stop now (--help, --version: 0; bad arguments: 1, with a message on stderr).
bool ParseCommandLine(int argc, char** argv, AppOptions& options, int& exitCode);

} // namespace engine
