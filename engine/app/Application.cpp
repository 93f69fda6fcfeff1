#include "engine/app/Application.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <iostream>

#include "engine/app/EngineTypes.h"
#include "engine/app/InputRecording.h"
#include "engine/app/Report.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneData.h"
#include "engine/input/InputModule.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Window.h"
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

int Application::Run() noexcept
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
    constexpr std::size_t k_Shown = 200;
    for (std::size_t i = 0; i < errors.size() && i < k_Shown; ++i)
        std::cerr << errors[i] << '\n';
    if (errors.size() > k_Shown) std::cerr << "metro-fling: (" << errors.size() - k_Shown << " more not shown)\n";
    if (!errors.empty())
    {
        std::cerr << "metro-fling: " << errors.size() << " content error(s)\n";
        return 1;
    }
    std::cout << "content OK: " << content.string() << '\n';
    return 0;
}

int Application::Play(const std::filesystem::path& content) noexcept
{
    KeyValueStore store(KeyValueStore::ResolvePath(m_options.prefs));
    KeyValueStore::SetCurrent(&store);
    Random::InitState(m_options.seed);
    int status = 1;
    {
        Runtime rt;
        status = RunWorld(rt, content);
    } // the runtime unloads its scenes here: disable steps save what they save
    KeyValueStore::SetCurrent(nullptr);
    return status;
}

int Application::RunWorld(Runtime& rt, const std::filesystem::path& content) noexcept
{
    CreateEngineModules(rt);
    std::string error;
    if (!InstallSceneData(rt, content, error)) return Fail(error);
    FrameWatch watch(m_options);
    if (watch.reporting && !watch.report.Open(m_options.report, error)) return Fail(error);
    InputRecording recording;
    if (!m_options.replay.empty())
    {
        if (!recording.Read(m_options.replay, error)) return Fail(error);
        recording.Feed(rt.Module<InputModule>());
    }
    if (!m_options.record.empty()) recording.Attach(rt.Module<InputModule>());

    Window window;
    DeviceAudioBackend audio; // after the window, so it closes first
    if (!m_options.headless)
    {
        if (!window.Open(error))
            return Fail("cannot open a window (" + error + "); without a display use --headless");
        RenderWorld::Current().SetBackend(&window.Backend());
        if (audio.Open(error))
            AudioBackend::SetCurrent(&audio);
        else
            Log::Warning("audio: " + error + "; playing without sound");
    }
    else if (m_options.screenshot.empty())
    {
        RenderWorld::Current().SetRenderEnabled(false); // nothing will look at the frames
    }

    if (m_setup) m_setup(rt, m_options);
    const bool loaded = m_options.scene.empty() ? rt.Scenes().LoadScene(0) : rt.Scenes().LoadScene(m_options.scene);
    if (!loaded)
    {
        RenderWorld::Current().SetBackend(nullptr);
        AudioBackend::SetCurrent(nullptr);
        // The scene manager has logged what went wrong and where.
        return Fail("stopped: the start scene did not load");
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    int status = m_options.headless ? RunHeadless(rt, watch) : RunWindowed(rt, window, watch);
    watch.report.Finish();
    if (!watch.screenshotTaken && !m_options.screenshot.empty() && !TakeScreenshot()) status = 1;
    if (!m_options.record.empty() && !recording.Write(m_options.record, error)) status = Fail(error);
    // Scenes unload before the report reads the store, so what their disable steps save is in it.
    rt.Scenes().UnloadAll();
    if (!m_options.report.empty() && !watch.report.Write(m_options.report, error)) status = Fail(error);
    RenderWorld::Current().SetBackend(nullptr);
    AudioBackend::SetCurrent(nullptr);
    return status;
}

int Application::RunHeadless(Runtime& rt, FrameWatch& watch)
{
    const double seconds = m_options.seconds.value_or(k_DefaultHeadlessSeconds);
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    while (!g_stopRequested && !rt.QuitRequested() && rt.GetClock().unscaledTime + 1e-9 < seconds)
    {
        rt.Step(dt);
        if (!AfterFrame(rt, watch)) return 1;
    }
    return 0;
}

int Application::RunWindowed(Runtime& rt, Window& window, FrameWatch& watch) noexcept
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!g_stopRequested && !rt.QuitRequested() && !window.ShouldClose())
    {
        if (m_options.seconds && rt.GetClock().unscaledTime >= *m_options.seconds) break;
        window.Poll();
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        rt.Step(dt);
        if (!AfterFrame(rt, watch)) return 1;
        window.Present();
        PaceFrame(now);
    }
    return 0;
}

void Application::PaceFrame(std::chrono::steady_clock::time_point frameStart) const
{
    // Vsync paces the default; a frame rate the game asks for is honoured on top of it.
    const int fps = Time::TargetFrameRate();
    if (fps <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
}

bool Application::AfterFrame(Runtime& rt, FrameWatch& watch)
{
    const double t = rt.GetClock().unscaledTime + 1e-9;
    // The first sample comes after the first frame, once the scene has started.
    if (watch.reporting && t >= watch.nextSample)
    {
        watch.report.Sample();
        watch.nextSample += 1.0;
    }
    if (!watch.screenshotTaken && !m_options.screenshot.empty() && m_options.screenshotAt && t >= *m_options.screenshotAt)
    {
        watch.screenshotTaken = true;
        return TakeScreenshot();
    }
    return true;
}

bool Application::TakeScreenshot() const
{
    std::string error;
    if (RenderSceneToPng(m_options.screenshot, Screen::Width(), Screen::Height(), error)) return true;
    std::cerr << "metro-fling: screenshot failed: " << error << '\n';
    return false;
}

int Application::Fail(const std::string& message)
{
    std::cerr << "metro-fling: " << message << '\n';
    return 1;
}

Application::FrameWatch::FrameWatch(const AppOptions& options) : reporting(!options.report.empty()) {}

} // namespace engine
