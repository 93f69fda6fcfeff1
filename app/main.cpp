#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/data/Registry.h"
#include "game/autoplay/Autoplay.h"
#include "game/control/ControlReport.h"
#include "game/control/ControlTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/trains/TrainReport.h"
#include "game/trains/TrainTypes.h"
#include "game/level/LevelTypes.h"
#include "game/passengers/PassengerReport.h"
#include "game/passengers/PassengerTypes.h"

int main(int argc, char** argv)
{
    engine::AppOptions options;
    int exitCode = 0;
    if (!engine::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    game::RegisterFrameworkTypes(engine::Registry::Global());
    game::RegisterControlTypes(engine::Registry::Global());
    game::AddControlReportFields();
    game::RegisterTrainTypes(engine::Registry::Global());
    game::AddTrainReportFields();
    game::RegisterLevelTypes(engine::Registry::Global());
    game::RegisterPassengerTypes(engine::Registry::Global());
    game::AddPassengerReportFields();
    engine::Application app(std::move(options));
    app.SetSetup([](engine::Runtime& rt, const engine::AppOptions& o) { if (o.autoplay) game::InstallAutoplay(rt); });
    return app.Run();
}
