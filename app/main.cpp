#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/data/Registry.h"
#include "game/framework/FrameworkTypes.h"

int main(int argc, char** argv)
{
    engine::AppOptions options;
    int exitCode = 0;
    if (!engine::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    game::RegisterFrameworkTypes(engine::Registry::Global());
    return engine::Application(std::move(options)).Run();
}
