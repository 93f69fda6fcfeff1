// Quitting from game code, the version string.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/AppVersion.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"

namespace
{

using namespace engine;
namespace fs = std::filesystem;

// Kept in a global because the probe is built from scene data and is gone once the scenes unload,
// so the test could not ask it afterwards.
struct QuitLog
{
    int updates = 0;
    int disables = 0;
    bool disabledAfterQuit = false;
};
QuitLog g_log;

// Asks to quit in its third frame; counts the frames that ran and its disable step.
class QuitProbe : public Component
{
protected:
    void OnUpdate() override
    {
        // The count goes up before the comparison, so the request comes from inside the third
        // update, and that frame still finishes.
        if (++g_log.updates == 3) Runtime::RequestQuit();
    }
    void OnDisable() override
    {
        ++g_log.disables;
        g_log.disabledAfterQuit = Runtime::Current().QuitRequested();
    }
};

TEST(QuitTest, TheLoopEndsAfterTheFrameAndScenesUnloadWithTheirDisableSteps)
{
    // The scene file names the component by this string, so it has to be registered before the
    // application loads the scene.
    Registry::Global().Component<QuitProbe>("QuitProbe");
    // The process id keeps test runs at the same time out of each other's directories.
    const fs::path root = fs::temp_directory_path() / ("metro-ui-quit-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["Quit"]})";
    std::ofstream(root / "scenes" / "Quit.json")
        << R"({"objects": [{"name": "Probe", "components": [{"type": "QuitProbe"}]}]})";

    AppOptions options;
    options.headless = true;
    options.content = root.string();
    options.prefs = (root / "prefs.db").string();
    options.seconds = 60;
    Application app(options);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(g_log.updates, 3) << "no frame after the one that asked";
    EXPECT_EQ(g_log.disables, 1);
    EXPECT_TRUE(g_log.disabledAfterQuit);
    fs::remove_all(root);
}

TEST(AppVersionTest, IsTheBuildsProjectVersion)
{
    EXPECT_EQ(AppVersion(), METRO_VERSION);
    int dots = 0;
    for (char c : AppVersion())
    {
        EXPECT_TRUE(c == '.' || (c >= '0' && c <= '9')) << AppVersion();
        // The comparison adds one for each dot, so "1.2.3" counts two.
        dots += c == '.';
    }
    EXPECT_EQ(dots, 2) << "major.minor.patch";
}

} // namespace
