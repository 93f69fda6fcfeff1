/*
 * Parses the command line, registers the game's types and report fields, then runs an engine
 * application whose setup callback installs the game's pieces into its runtime.
 */
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/data/Registry.h"
#include "game/autoplay/Autoplay.h"
#include "game/startup/FrameCounter.h"
#include "game/startup/GameRegistration.h"
#include "game/startup/Quorvane.h"

int main(int argc, char** argv)
{
    engine::AppOptions options;
    int exitCode = 0;
    if (!engine::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    game::RegisterGameTypes(engine::Registry::Global());
    game::AddGameReportFields();
    // The options are moved from here on, so the setup callback reads the ones handed to it.
    engine::Application app(std::move(options));
    app.SetSetup(
        [](engine::Runtime& rt, const engine::AppOptions& o)
        {
            game::Quorvane::InstallAutoCreate(rt);
            if (o.showFps) game::FrameCounter::InstallOverlay(rt);
            if (o.autoplay) game::InstallAutoplay(rt);
        });
    return app.Run();
}
