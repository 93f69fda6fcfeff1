#include "engine/app/Application.h"

#include <csignal>
#include <iostream>

#include "engine/app/EngineTypes.h"
#include "engine/app/InputRecording.h"
#include "engine/app/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneData.h"
#include "engine/input/InputModule.h"
#include "engine/storage/KeyValueStore.h"

namespace engine
{
namespace
{

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int)
{
    g_stopRequested = 1;
}

// Headless runs without --seconds stop here, so a forgotten flag never hangs a script.
constexpr double k_DefaultHeadlessSeconds = 10.0;

} // namespace

Application::Application(AppOptions options) : m_options(std::move(options)) {}

std::filesystem::path Application::ResolveContentDir(const std::string& override, const char* argv0)
{
    if (!override.empty()) return override;
    if (argv0)
    {
        std::error_code ec;
        const auto exe = std::filesystem::weakly_canonical(argv0, ec);
        const auto installed = exe.parent_path().parent_path() / "share" / "metro-fling" / "content";
        if (!ec && std::filesystem::is_directory(installed, ec)) return installed;
    }
    return METRO_SOURCE_CONTENT_DIR;
}

int Application::Run()
{
    const std::filesystem::path content = ResolveContentDir(m_options.content);
    std::error_code ec;
    if (!std::filesystem::is_directory(content / "scenes", ec))
    {
        std::cerr << "metro-fling: no content folder at " << content.string() << " (use --content DIR)\n";
        return 1;
    }
    RegisterEngineTypes();
    if (m_options.validate) return Validate(content);
    return Play(content);
}

int Application::Validate(const std::filesystem::path& content)
{
    const std::vector<std::string> errors = ValidateContent(content);
    for (const std::string& e : errors)
        std::cerr << e << '\n';
    if (!errors.empty())
    {
        std::cerr << "metro-fling: " << errors.size() << " content error(s)\n";
        return 1;
    }
    std::cout << "content OK: " << content.string() << '\n';
    return 0;
}

int Application::Play(const std::filesystem::path& content)
{
    if (!m_options.headless) Log::Warning("This build has no window yet: running headless (see --headless)");

    KeyValueStore store(KeyValueStore::ResolvePath(m_options.prefs));
    KeyValueStore::SetCurrent(&store);
    Random::InitState(m_options.seed);

    int status = 0;
    {
        Runtime rt;
        CreateEngineModules(rt);
        std::string error;
        if (!InstallSceneData(rt, content, error))
        {
            std::cerr << "metro-fling: " << error << '\n';
            KeyValueStore::SetCurrent(nullptr);
            return 1;
        }
        InputRecording recording;
        if (!m_options.replay.empty())
        {
            if (!recording.Read(m_options.replay, error))
            {
                std::cerr << "metro-fling: " << error << '\n';
                KeyValueStore::SetCurrent(nullptr);
                return 1;
            }
            recording.Feed(rt.Module<InputModule>());
        }
        if (!m_options.record.empty()) recording.Attach(rt.Module<InputModule>());
        if (m_setup) m_setup(rt, m_options);
        const bool loaded =
            m_options.scene.empty() ? rt.Scenes().LoadScene(0) : rt.Scenes().LoadScene(m_options.scene);
        if (!loaded)
        {
            // The scene manager has logged what went wrong and where.
            std::cerr << "metro-fling: stopped: the start scene did not load\n";
            KeyValueStore::SetCurrent(nullptr);
            return 1;
        }

        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        const double seconds = m_options.seconds.value_or(k_DefaultHeadlessSeconds);
        const float dt = 1.0f / static_cast<float>(m_options.fps);
        Report report;
        report.Sample();
        double nextSample = 1.0;
        while (!g_stopRequested && rt.GetClock().unscaledTime + 1e-9 < seconds)
        {
            rt.Step(dt);
            if (rt.GetClock().unscaledTime + 1e-9 >= nextSample)
            {
                report.Sample();
                nextSample += 1.0;
            }
        }
        report.Finish();
        if (!m_options.record.empty() && !recording.Write(m_options.record, error))
        {
            std::cerr << "metro-fling: " << error << '\n';
            status = 1;
        }
        if (!m_options.report.empty() && !report.Write(m_options.report, error))
        {
            std::cerr << "metro-fling: " << error << '\n';
            status = 1;
        }
    } // the runtime unloads its scenes here: disable steps save what they save
    KeyValueStore::SetCurrent(nullptr);
    return status;
}

} // namespace engine
