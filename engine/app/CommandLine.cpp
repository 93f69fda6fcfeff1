#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/app/AppOptions.h"

namespace engine
{

bool ParseCommandLine(int argc, char** argv, AppOptions& options, int& exitCode)
{
    CLI::App cli{"Metro Fling: fling passengers into the trains."};
    cli.set_version_flag("--version", std::string(METRO_VERSION));
    cli.add_flag("--headless", options.headless, "No window, null renderer, dummy audio");
    cli.add_option("--scene", options.scene, "Start in this scene instead of build index 0");
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(CLI::PositiveNumber);
    cli.add_option("--fps", options.fps, "Frame rate of headless runs")->check(CLI::Range(1, 1000));
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--prefs", options.prefs,
                   "Key-value store file (default: $METRO_FLING_PREFS or the data folder)");
    cli.add_option("--report", options.report, "Write a JSON report: 1 Hz samples and a final summary");
    cli.add_flag("--validate", options.validate, "Check all content; exit 1 on any error");
    cli.add_option("--content", options.content, "Content folder");
    auto* shot = cli.add_option("--screenshot", options.screenshot, "Write a PNG of a frame (works headless)");
    cli.add_option("--screenshot-at", options.screenshotAt, "Game time of the screenshot (default: the end)")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    cli.add_flag("--autoplay", options.autoplay, "The bot plays through the pointer");
    auto* record = cli.add_option("--record", options.record, "Write every pointer event with its frame");
    cli.add_option("--replay", options.replay, "Feed back the pointer events of a recording")
        ->check(CLI::ExistingFile)
        ->excludes(record);
    cli.add_flag("--show-fps", options.showFps, "Show the frames-per-second counter in a corner");
    cli.add_option("--analytics-log", options.analyticsLog,
                   "Write the analytics events to this JSON-lines file (else they go nowhere)");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = 1;
        return false;
    }
    return true;
}

} // namespace engine
