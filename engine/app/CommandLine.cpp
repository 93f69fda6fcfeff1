/*
 * Turns the process arguments into an AppOptions that the caller owns. Options are bound to its
 * fields by reference, so parsing writes straight into them once the validators defined here have
 * accepted the raw text. When parsing ends early, be it for help, the version or an error, the
 * message is printed and the caller gets false with the status to exit with.
 */
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"

namespace engine
{

namespace
{

// A finite number of seconds, above zero or at least zero; one short line when it is not.
CLI::Validator Seconds(bool zeroAllowed)
{
    return CLI::Validator(
        [zeroAllowed](const std::string& text) -> std::string
        {
            char* end = nullptr;
            // strtod must stop at the terminating zero, so "1.5" passes while "1.5s" is refused
            // because the s is left over.
            const double v = std::strtod(text.c_str(), &end);
            // The words "inf" and "nan" parse as numbers too, hence the isfinite test.
            const bool number = !text.empty() && end && *end == '\0' && std::isfinite(v);
            if (number && (v > 0 || (zeroAllowed && v == 0))) return {};
            return std::string("expected ") + (zeroAllowed ? "0 or more" : "a number above 0") +
                   " seconds, got \"" + text + "\"";
        },
        zeroAllowed ? "SECONDS>=0" : "SECONDS>0");
}

// For a validator, an empty result means the text is accepted, so the message is built only for an
// empty argument.
CLI::Validator NotEmpty(const char* what)
{
    return CLI::Validator(
        [what](const std::string& text) -> std::string
        { return text.empty() ? std::string("expected ") + what + ", got nothing" : std::string(); },
        "");
}

std::string SceneFooter(const AppOptions& options)
{
    std::string names;
    for (const std::string& n : Application::SceneNames(Application::ResolveContentDir(options.content)))
        names += (names.empty() ? "" : ", ") + ("\"" + n + "\"");
    return "\nScenes for --scene: " + (names.empty() ? std::string("(no content folder found)") : names) +
           "\nWithout --headless a display is needed; --seconds defaults to 10 in headless runs.";
}

} // namespace

// On success exitCode is left untouched. Options missing from the command line keep what their
// fields held on entry, so options should arrive with its defaults filled in.
bool ParseCommandLine(int argc, char** argv, AppOptions& options, int& exitCode)
{
    CLI::App cli{"Metro Fling: fling passengers into the trains."};
    cli.set_version_flag("--version", std::string(METRO_VERSION));
    cli.add_flag("--headless", options.headless, "No window, null renderer, dummy audio");
    cli.add_option("--scene", options.scene, "Start in this scene instead of build index 0 (names below)")
        ->check(NotEmpty("a scene name"));
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(Seconds(false));
    // Both ends of the range are accepted. capture_default_str reads the field here, before
    // parsing, so the help shows the default and not a parsed value.
    cli.add_option("--fps", options.fps, "Frame rate of headless runs")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--prefs", options.prefs,
                   "Key-value store file (default: $METRO_FLING_PREFS or the data folder)");
    cli.add_option("--report", options.report, "Write a JSON report: 1 Hz samples and a final summary")
        ->check(NotEmpty("a file path"));
    cli.add_flag("--validate", options.validate, "Check all content; exit 1 on any error");
    cli.add_option("--content", options.content,
                   "Content folder (default: installed, else the source tree's)");
    auto* shot = cli.add_option("--screenshot", options.screenshot, "Write a PNG of a frame (works headless)")
                     ->check(NotEmpty("a file path"));
    // Zero is a valid moment here, unlike for --seconds. The option is refused without
    // --screenshot.
    cli.add_option("--screenshot-at", options.screenshotAt, "Game time of the screenshot (default: the end)")
        ->check(Seconds(true))
        ->needs(shot);
    cli.add_flag("--autoplay", options.autoplay, "The bot plays through the pointer");
    auto* record = cli.add_option("--record", options.record, "Write every pointer event with its frame")
                       ->check(NotEmpty("a file path"));
    cli.add_option("--replay", options.replay, "Feed back the pointer events of a recording")
        ->check(CLI::ExistingFile)
        ->excludes(record);
    cli.add_flag("--show-fps", options.showFps, "Show the frames-per-second counter in a corner");
    cli.add_option("--analytics-log", options.analyticsLog,
                   "Write the analytics events to this JSON-lines file (else they go nowhere)");
    // A callback, so the scenes folder is looked through only when the help text is built, not on
    // every start.
    cli.footer([&options] { return SceneFooter(options); });
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // Help and version requests also arrive as a ParseError, with status 0, and exit() prints
        // their text. The library's own error numbers, such as 105 for a failed check, become 1.
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = 1;
        return false;
    }
    return true;
}

} // namespace engine
