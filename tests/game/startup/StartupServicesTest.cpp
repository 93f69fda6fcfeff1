// Start-up services: the frame rate, the analytics, backend, ad-mediation and social stand-ins,
// the frame counter and the one service object of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/app/services/OfflineServices.h"
#include "engine/app/services/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/startup/AnalyticManager.h"
#include "game/startup/FrameCounter.h"
#include "game/startup/FrameRateSetter.h"
#include "game/startup/Quorvane.h"

namespace
{

using engine::OutsideServices;
using engine::SceneObject;

class LogLines
{
public:
    LogLines()
    {
        engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() { engine::Log::SetSink(nullptr); }
    // Copying is ruled out because the sink holds `this`: a copy would collect nothing, and its
    // destructor would remove the sink of the original.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // Counts matching lines, not matches, so a line that contains the text twice counts once.
    int Count(std::string_view part) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

class StartupTest : public ::testing::Test
{
protected:
    StartupTest()
    {
        gametest::InstallTypes();
        OutsideServices::Reset();
    }
    ~StartupTest() override { OutsideServices::Reset(); }
    void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(dt);
    }
    engine::Runtime rt;
};

// Which of the two acts last sets the rate.
struct RateCase
{
    const char* name;
    // The first two say which components exist; `setterFirst` matters only when both do.
    bool setter, counter, setterFirst;
    int rate;
};

TEST_F(StartupTest, TheTargetFrameRateIsWhatTheLastOfSetterAndCounterAsked)
{
    // The last two cases differ only in order: with the counter added second the rate is 300, with
    // the setter second it is 60.
    const RateCase cases[] = {
        {"setter alone", true, false, true, 60},
        {"counter alone", false, true, true, 300},
        {"setter then counter", true, true, true, 300},
        {"counter then setter", true, true, false, 60},
    };
    for (const RateCase& c : cases)
    {
        engine::Runtime local;
        SceneObject* o = SceneObject::Create("Services");
        {
            engine::Runtime::LifecycleBatch batch;
            if (c.setterFirst && c.setter) o->AddComponent<game::FrameRateSetter>();
            if (c.counter) o->AddComponent<game::FrameCounter>();
            if (!c.setterFirst && c.setter) o->AddComponent<game::FrameRateSetter>();
        }
        local.Step(1.0f / 60);
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.rate) << c.name;
    }
}

TEST_F(StartupTest, TheBackendStartsOnlyWhenItsDependenciesAreThereAndSaysWhyNot)
{
    for (int status : {0, 2})
    {
        engine::OfflineAppBackend backend;
        // Set before the component exists, because the status is looked at when the component
        // starts.
        backend.SetDependencyStatus(status);
        OutsideServices::SetAppBackend(&backend);
        LogLines log;
        SceneObject::Create("Setter")->AddComponent<game::FrameRateSetter>();
        Frames(1);
        EXPECT_EQ(backend.HasDefaultInstance(), status == 0) << status;
        // For status 0 the count must be 0, so the reason is logged only on failure, and then
        // once.
        EXPECT_EQ(log.Count("status 2"), status == 2 ? 1 : 0);
        // The backend is local to this round, so its address must be withdrawn before it goes out
        // of scope.
        OutsideServices::SetAppBackend(nullptr);
    }
}

// Analytics that keeps the listener until the test answers for the player.
class AskingAnalytics : public engine::AnalyticsService
{
public:
    // Only remembers who asked. The request stays open until the test calls one of the four
    // answers on the listener.
    void RequestTrackingAuthorization(engine::TrackingAuthorizationListener& l) override { listener = &l; }
    void Initialize() override { ++initialized; }
    bool IsInitialized() const override { return initialized > 0; }
    void LogEvent(const std::string&) override {}
    engine::TrackingAuthorizationListener* listener = nullptr;
    // A count and not a flag, so that a second start would show up as 2.
    int initialized = 0;
};

TEST_F(StartupTest, OnAPhoneThatAsksAnalyticsStartsAfterTheAnswerWhateverItIsElseAtOnce)
{
    using Answer = void (engine::TrackingAuthorizationListener::*)();
    const Answer answers[] = {&engine::TrackingAuthorizationListener::OnNotDetermined,
                              &engine::TrackingAuthorizationListener::OnRestricted,
                              &engine::TrackingAuthorizationListener::OnDenied,
                              &engine::TrackingAuthorizationListener::OnAuthorized};
    for (Answer answer : answers)
    {
        AskingAnalytics analytics;
        OutsideServices::SetAnalytics(&analytics);
        OutsideServices::SetPlatform(engine::RuntimePlatform::IPhone);
        SceneObject* o = SceneObject::Create("Analytics");
        o->AddComponent<game::AnalyticManager>();
        // Two frames go by without an answer, to show that analytics is held back by the question
        // and not merely by a frame's delay.
        Frames(2);
        ASSERT_NE(analytics.listener, nullptr);
        EXPECT_EQ(analytics.initialized, 0) << "waits for the answer";
        (analytics.listener->*answer)();
        EXPECT_EQ(analytics.initialized, 1);
        // Destroyed, with a frame to carry it out, while this round's analytics still exists; the
        // next round then starts with a new manager and a new listener.
        SceneObject::Destroy(o);
        Frames(1);
    }
    AskingAnalytics analytics;
    OutsideServices::SetAnalytics(&analytics);
    // On a platform that does not ask, the listener stays null and analytics starts within the
    // first frame.
    OutsideServices::SetPlatform(engine::RuntimePlatform::Linux);
    SceneObject::Create("Analytics")->AddComponent<game::AnalyticManager>();
    Frames(1);
    EXPECT_EQ(analytics.listener, nullptr);
    EXPECT_EQ(analytics.initialized, 1);
    OutsideServices::SetAnalytics(nullptr);
}

TEST_F(StartupTest, AnalyticsEventsAreWrittenOnlyWhenAFileWasAskedFor)
{
    gametest::ScratchPrefs scratch("analytics");
    // The process id in the name keeps test runs at the same time from writing to each other's
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("mf-events-" + std::to_string(::getpid()) + ".jsonl");
    // A file left by an earlier run would fail the check that the quiet instance writes nothing.
    std::filesystem::remove(file);
    engine::OfflineAnalytics quiet;
    quiet.Initialize();
    quiet.LogEvent("level_start");
    EXPECT_FALSE(std::filesystem::exists(file));

    engine::OfflineAnalytics asked;
    asked.SetFile(file.string());
    asked.Initialize();
    asked.LogEvent("level_start");
    // Read while `asked` is still alive, so each event has to reach the file when it is logged and
    // not at destruction.
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Initialize writes an event of its own, so level_start is expected on the second line.
    EXPECT_NE(first.find("\"event\":\"initialize\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"event\":\"level_start\""), std::string::npos) << second;
    std::filesystem::remove(file);
}

struct CounterFixture : StartupTest
{
    // Created after the base class is complete, so the types are installed and the runtime exists
    // by then.
    game::FrameCounter& counter = SceneObject::Create("Counter")->AddComponent<game::FrameCounter>();
};

TEST_F(CounterFixture, ASteadyFiftyShowsFiftyAndAStallDropsThenRecovers)
{
    Frames(200, 0.02f);
    EXPECT_EQ(counter.Shown(), 50);
    // A single frame of half a second is 2 per second. The smoothed figure must fall below 20 at
    // once, then climb back over many frames: still under 50 after ten, at least 49 after seventy.
    Frames(1, 0.5f);
    const int afterStall = counter.Shown();
    EXPECT_LT(afterStall, 20);
    Frames(10, 0.02f);
    EXPECT_GT(counter.Shown(), afterStall);
    EXPECT_LT(counter.Shown(), 50);
    Frames(60, 0.02f);
    EXPECT_GE(counter.Shown(), 49);
}

TEST_F(CounterFixture, AimingAndPausingDoNotChangeTheFigure)
{
    // The figure has to come from unscaled time. At scale 0.1 a frame of 0.02 s would otherwise
    // count as 0.002 s and show 500, and at 0 there would be nothing to divide by.
    for (float scale : {0.1f, 0.0f})
    {
        engine::Time::SetTimeScale(scale);
        Frames(200, 0.02f);
        EXPECT_EQ(counter.Shown(), 50) << "time scale " << scale;
    }
    // The scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(CounterFixture, TheFigureStaysInRangeForEmptyAndTinyFrames)
{
    EXPECT_EQ(counter.Shown(), 0) << "nothing measured yet";
    // One divided by 1e-12 is 1e12, far beyond what an int can hold, so the limit has to apply
    // before the conversion.
    counter.deltaTime = 1e-12f;
    EXPECT_EQ(counter.Shown(), game::FrameCounter::k_MaxShown);
    counter.deltaTime = -1;
    EXPECT_EQ(counter.Shown(), 0);
}

// Ad mediation and social stand-ins that count what is asked of them.
struct CountingServices
{
    // Registers its own members, so it must outlive the frames that use them; the destructor
    // withdraws both before they are gone.
    CountingServices()
    {
        OutsideServices::SetAdMediation(&ads);
        OutsideServices::SetSocial(&social);
    }
    ~CountingServices()
    {
        OutsideServices::SetAdMediation(nullptr);
        OutsideServices::SetSocial(nullptr);
    }
    struct Ads : engine::AdMediationService
    {
        void SetSdkKey(const std::string& k) override { key = k; }
        void Initialize(const std::vector<std::string>&) override
        {
            // Raised before the handlers run, so a handler that asks IsInitialized gets true.
            ++initializations;
            for (const auto& h : handlers)
                h();
        }
        void OnSdkInitialized(std::function<void()> h) override
        {
            // A handler that registers late is called at once. It is stored as well, so a second
            // Initialize would call it again; the call comes before the move, which empties `h`.
            if (initializations > 0) h();
            handlers.push_back(std::move(h));
        }
        bool IsInitialized() const override { return initializations > 0; }
        std::string key = "unset";
        int initializations = 0;
        std::vector<std::function<void()>> handlers;
    } ads;
    engine::OfflineSocial social;
};

class QuorvaneTest : public StartupTest
{
protected:
    QuorvaneTest()
    {
        for (const char* name : {"One", "Two", "Three"})
            rt.Scenes().RegisterScene(name, [](engine::Scene&, std::string&) { return true; });
        // This scene brings its own service object, which meets the one that survived from the
        // scene before.
        rt.Scenes().RegisterScene("With Copy",
                                  [](engine::Scene& s, std::string&)
                                  {
                                      s.CreateObject("Quorvane")->AddComponent<game::Quorvane>();
                                      return true;
                                  });
    }
    int Instances()
    {
        int n = 0;
        rt.Scenes().ForEachLoadedScene(
            [&](engine::Scene& s)
            {
                // Objects already marked for destruction may still be in the list, so a copy that
                // is removing itself is not counted.
                for (const auto& o : s.Objects())
                    if (!o->IsDestroying() && o->GetComponent<game::Quorvane>()) ++n;
            });
        return n;
    }
};

TEST_F(QuorvaneTest, OneServiceObjectLivesAcrossSceneLoadsAndStartsTheServicesOnce)
{
    CountingServices services;
    LogLines log;
    // Installed before the first load, because none of the three scenes creates the object itself.
    game::Quorvane::InstallAutoCreate(rt);
    for (const char* name : {"One", "Two", "Three"})
    {
        ASSERT_TRUE(rt.Scenes().LoadScene(name));
        Frames(2);
        EXPECT_EQ(Instances(), 1) << name;
    }
    EXPECT_EQ(services.ads.initializations, 1);
    EXPECT_EQ(services.social.Activations(), 1);
    EXPECT_EQ(log.Count("[Quorvane] "), 2) << "ad mediation and social, once each";
}

TEST_F(QuorvaneTest, ACopyInALaterSceneRemovesItselfWithoutStartingAnything)
{
    CountingServices services;
    LogLines log;
    game::Quorvane::InstallAutoCreate(rt);
    // Loading a plain scene first makes sure the automatic object exists and has started its
    // services before the copy appears.
    ASSERT_TRUE(rt.Scenes().LoadScene("One"));
    Frames(2);
    ASSERT_TRUE(rt.Scenes().LoadScene("With Copy"));
    Frames(2);
    EXPECT_EQ(Instances(), 1);
    EXPECT_EQ(log.Count("Instance of Quorvane already exists!"), 1);
    EXPECT_EQ(services.ads.initializations, 1) << "the copy's first frame must not start the SDKs again";
    EXPECT_EQ(services.social.Activations(), 1);
}

TEST(AdMediationKeyTest, TheKeyNeverShowsInTheLog)
{
    // One repeated letter means that any piece of the key of four or more characters in the log
    // contains "KKKK", so a partly printed key is caught too.
    const std::string key(86, 'K');
    LogLines log;
    engine::OfflineAdMediation ads;
    ads.SetSdkKey(key);
    ads.Initialize({});
    // With no lines at all the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines.empty());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("KKKK"), std::string::npos) << line;
    // Shows that the key was really stored, so its absence from the log is not due to its having
    // been dropped.
    EXPECT_TRUE(ads.HasKey());
}

} // namespace
