/*
 * Runs the program from parsed options to exit code: it finds the content folder, checks the
 * arguments, then either validates the content or plays it. Play owns the key-value store and the
 * Runtime and makes the store current around it; RunWorld adds modules, scene data, window and
 * sound, loads the start scene, picks the headless or windowed loop and writes the requested files
 * afterwards. Both loops share AfterFrame for report samples and the timed screenshot, with
 * FrameWatch carrying that state. Backends and store are installed as plain pointers, so each is
 * cleared before its owner goes.
 */
#include "engine/app/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/app/EngineTypes.h"
#include "engine/app/InputRecording.h"
#include "engine/app/Report.h"
#include "engine/app/services/OutsideServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/BuildList.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneData.h"
#include "engine/input/InputModule.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/window/Window.h"

namespace engine
{
namespace
{

// The handler only sets this flag, which the loops test before each frame, so the frame in hand
// finishes and the report and recording are still written.
volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int)
{
    g_stopRequested = 1;
}

// Headless runs without --seconds stop here, so a forgotten flag never hangs a script.
constexpr double k_DefaultHeadlessSeconds = 10.0;

// Probing for a sound device makes the system's sound libraries print a screenful; the game's own
// one-line warning says what matters. METRO_FLING_AUDIO_DEBUG keeps their lines.
class QuietStderr
{
public:
    QuietStderr()
    {
        if (std::getenv("METRO_FLING_AUDIO_DEBUG")) return;
        // Text already buffered must go out to the real stderr before descriptor 2 is switched.
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects only if the old descriptor was saved, since otherwise it could not be put
        // back. Descriptor 2 keeps /dev/null open after null itself is closed.
        if (null >= 0 && m_saved >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr()
    {
        if (m_saved < 0) return;
        // Whatever was buffered meanwhile goes where descriptor 2 points now, not to the stderr
        // restored next.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// Without any display SDL falls back to an invisible offscreen window and the game would run
// for ever with nobody to see it. Naming a video driver (tests do) is taken as knowing better.
bool NoDisplay()
{
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
}

std::string Lower(std::string text)
{
    // tolower needs a value that fits unsigned char (or EOF), so a negative char, as in UTF-8
    // names, is converted first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Quoted(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

// A file we will write at the end must be writable now, not after the whole run.
std::string CheckWritable(const char* option, const std::string& path)
{
    if (path.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(path);
    if (std::filesystem::is_directory(p, ec)) return std::string(option) + ": " + path + " is a folder";
    // A bare name such as run.json has no parent path and is checked against the current folder.
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec))
        return std::string(option) + ": no folder " + folder.string() + " for " + path;
    // An existing file only needs to be writable itself; a new one needs a writable folder.
    if (std::filesystem::exists(p, ec) ? ::access(p.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK) != 0)
        return std::string(option) + ": cannot write " + path;
    return {};
}

} // namespace

Application::Application(AppOptions options) : m_options(std::move(options)) {}

std::filesystem::path Application::ResolveContentDir(const std::string& override, const char* argv0)
{
    if (!override.empty()) return override;
    if (argv0)
    {
        std::error_code ec;
        const auto exe = std::filesystem::weakly_canonical(argv0, ec);
        // For a program at /opt/game/bin/app this is /opt/game/share/metro-fling/content.
        const auto installed = exe.parent_path().parent_path() / "share" / "metro-fling" / "content";
        if (!ec && std::filesystem::is_directory(installed, ec)) return installed;
    }
    return METRO_SOURCE_CONTENT_DIR;
}

std::vector<std::string> Application::SceneNames(const std::filesystem::path& content)
{
    // The build list's names come first in their own order and the other .json files of the scenes
    // folder follow sorted, so the result does not depend on directory order. The errors Load
    // collects are not read here.
    std::vector<std::string> names, errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(content / "scenes", ec)) return names;
    BuildList::Load((content / "build.json").string(), names, errors);
    std::vector<std::string> others;
    for (std::filesystem::directory_iterator it(content / "scenes", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            if (const std::string n = it->path().stem().string();
                std::find(names.begin(), names.end(), n) == names.end())
                others.push_back(n);
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

std::string Application::CheckArguments(const std::filesystem::path& content) const
{
    if (!m_options.scene.empty())
    {
        const std::vector<std::string> names = SceneNames(content);
        if (std::find(names.begin(), names.end(), m_options.scene) == names.end())
        {
            std::string hint;
            // The lookup above is by exact case; a name that differs only in case, such as Station
            // for station, becomes the hint.
            for (const std::string& n : names)
                if (Lower(n) == Lower(m_options.scene)) hint = " (did you mean \"" + n + "\"?)";
            return "--scene: no scene \"" + m_options.scene + "\"" + hint + "; scenes: " + Quoted(names);
        }
    }
    for (const auto& [option, path] :
         {std::pair{"--report", &m_options.report}, std::pair{"--record", &m_options.record},
          std::pair{"--screenshot", &m_options.screenshot}})
        if (std::string problem = CheckWritable(option, *path); !problem.empty()) return problem;
    if (!m_options.replay.empty() && !std::filesystem::is_regular_file(m_options.replay))
        return "--replay: " + m_options.replay + " is not a file";
    if (!m_options.headless && !m_options.validate && NoDisplay()) return "no display: use --headless";
    return {};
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
    if (const std::string problem = CheckArguments(content); !problem.empty()) return Fail(problem);
    RegisterEngineTypes();
    if (m_options.validate) return Validate(content);
    return Play(content);
}

int Application::Validate(const std::filesystem::path& content)
{
    const std::vector<std::string> errors = ValidateContent(content);
    // Only the lines are capped, not the total: 250 errors print 200 lines, then a note of 50
    // more, then the count of 250.
    constexpr std::size_t k_Shown = 200;
    for (std::size_t i = 0; i < errors.size() && i < k_Shown; ++i)
        std::cerr << errors[i] << '\n';
    if (errors.size() > k_Shown)
        std::cerr << "metro-fling: (" << errors.size() - k_Shown << " more not shown)\n";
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
    OutsideServices::SetAnalyticsFile(m_options.analyticsLog);
    InputRecording recording;
    std::string error;
    if (!m_options.replay.empty() && !recording.Read(m_options.replay, error)) return Fail(error);
    // A replay plays on the store its recording started from, in memory: the player's is never touched.
    std::unique_ptr<KeyValueStore> store =
        m_options.replay.empty()
            ? std::make_unique<KeyValueStore>(KeyValueStore::ResolvePath(m_options.prefs))
            : std::make_unique<KeyValueStore>();
    recording.RestoreStore(*store);
    // The store is current before the runtime is built and stays so until it is gone, as scenes
    // use it while they unload.
    KeyValueStore::SetCurrent(store.get());
    Random::InitState(m_options.seed);
    int status = 1;
    {
        Runtime rt;
        status = RunWorld(rt, content, recording);
    } // the runtime unloads its scenes here: disable steps save what they save
    KeyValueStore::SetCurrent(nullptr);
    return status;
}

int Application::RunWorld(Runtime& rt, const std::filesystem::path& content, InputRecording& recording)
{
    CreateEngineModules(rt);
    std::string error;
    if (!InstallSceneData(rt, content, error)) return Fail(error);
    FrameWatch watch(m_options);
    if (watch.reporting && !watch.report.Open(m_options.report, error)) return Fail(error);
    if (!m_options.replay.empty()) recording.Feed(rt.Module<InputModule>());
    if (!m_options.record.empty())
    {
        // Taken before the setup hook and the start scene run, so the recording holds the store as
        // it was ahead of them.
        recording.CaptureStore(KeyValueStore::Current());
        recording.Attach(rt.Module<InputModule>());
    }

    // Both are locals while rt belongs to the caller, so the backends pointing at them must be
    // cleared on every return after they are set.
    Window window;
    SdlMixerAudioBackend audio; // after the window, so it closes first
    if (!m_options.headless)
    {
        if (!window.Open(error))
            return Fail("cannot open a window (" + error + "); without a display use --headless");
        RenderWorld::Current().SetBackend(&window.Backend());
        bool opened = false;
        {
            QuietStderr quiet;
            opened = audio.Open(error);
        }
        // Sound is optional: a failed open is logged and the run goes on, while a failed window
        // ends it.
        if (opened)
            AudioBackend::SetCurrent(&audio);
        else
            Log::Warning("audio: " + error + "; playing without sound");
    }
    else if (m_options.screenshot.empty())
    {
        RenderWorld::Current().SetRenderEnabled(false); // nothing will look at the frames
    }

    // The hook finds the modules, scene data and backends in place before the start scene loads,
    // so what it sets up is there for that scene.
    if (m_setup) m_setup(rt, m_options);
    const bool loaded =
        m_options.scene.empty() ? rt.Scenes().LoadScene(0) : rt.Scenes().LoadScene(m_options.scene);
    if (!loaded)
    {
        RenderWorld::Current().SetBackend(nullptr);
        AudioBackend::SetCurrent(nullptr);
        // The scene manager has logged what went wrong and where.
        return Fail("stopped: the start scene did not load");
    }

    // These replace whatever handlers stood before. A signal that arrives during loading does not
    // reach the flag.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    int status = m_options.headless ? RunHeadless(rt, watch) : RunWindowed(rt, window, watch);
    watch.report.Finish();
    if (!m_options.headless) watch.report.AddToFinal("window", watch.window.ToValue());
    // Covers a screenshot without a time and a run that ended before its time came. A timed one
    // that failed counts as taken and is not tried again.
    if (!watch.screenshotTaken && !m_options.screenshot.empty() && !TakeScreenshot()) status = 1;
    // A failure from here on sets the status but does not return, so the scenes are still unloaded
    // and the report is still written.
    if (!m_options.record.empty() && !recording.Write(m_options.record, error)) status = Fail(error);
    // Scenes unload before the report reads the store, so what their disable steps save is in it.
    rt.Scenes().UnloadAll();
    if (!m_options.report.empty() && !watch.report.Write(m_options.report, error)) status = Fail(error);
    // Cleared after the unload, so the scenes' disable steps still find the backends.
    RenderWorld::Current().SetBackend(nullptr);
    AudioBackend::SetCurrent(nullptr);
    return status;
}

int Application::RunHeadless(Runtime& rt, FrameWatch& watch)
{
    const double seconds = m_options.seconds.value_or(k_DefaultHeadlessSeconds);
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    // The 1e-9 keeps a time that rounding left a hair under the limit from costing one more step.
    // Steps are fixed at 1 / fps, about 0.0167 s at 60, and the loop itself does no waiting.
    while (!g_stopRequested && !rt.QuitRequested() && rt.GetClock().unscaledTime + 1e-9 < seconds)
    {
        rt.Step(dt);
        // Only a failed screenshot gives false; the caller still does its closing work.
        if (!AfterFrame(rt, watch)) return 1;
    }
    return 0;
}

int Application::RunWindowed(Runtime& rt, Window& window, FrameWatch& watch)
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
        // The first two periods hold the start-up and the first upload of every mesh, not frames.
        if (rt.GetClock().frameCount > 2)
            watch.window.Add(dt, std::chrono::duration<double>(Clock::now() - now).count());
        // Comes after the frame's work was measured, so the sleep shows in the next frame's dt but
        // not in the work time.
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
    // Counted from the frame's start, so only the rest is slept: at 30 fps the budget is 33.3 ms
    // and a frame of 10 ms waits 23.3. A late frame does not wait.
    std::this_thread::sleep_until(frameStart +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
}

bool Application::AfterFrame(Runtime& rt, FrameWatch& watch)
{
    const double t = rt.GetClock().unscaledTime + 1e-9;
    // The first sample comes after the first frame, once the scene has started.
    if (watch.reporting && t >= watch.nextSample)
    {
        watch.report.Sample();
        // Moves one second on from the planned time, not from t, so samples do not drift. After a
        // long frame they catch up one per frame: due at 3 with t at 5.2, the next is due at 4.
        watch.nextSample += 1.0;
    }
    if (!watch.screenshotTaken && !m_options.screenshot.empty() && m_options.screenshotAt &&
        t >= *m_options.screenshotAt)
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

// An empty report path switches sampling off for the whole run.
Application::FrameWatch::FrameWatch(const AppOptions& options) : reporting(!options.report.empty()) {}

} // namespace engine
