#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine
{

/// The platform the game believes it runs on (the desktop build is Linux; tests may pretend).
enum class RuntimePlatform
{
    Linux,
    IPhone,
    Android,
};

/// Answers to the analytics SDK's tracking-authorization request.
class TrackingAuthorizationListener
{
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void OnNotDetermined() = 0;
    virtual void OnRestricted() = 0;
    virtual void OnDenied() = 0;
    virtual void OnAuthorized() = 0;
};

/// The analytics SDK.
class AnalyticsService
{
public:
    virtual ~AnalyticsService() = default;
    /// Asks the player for tracking; the answer comes to `listener` (which must outlive the ask).
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// Records a named event.
    virtual void LogEvent(const std::string& name) = 0;
};

/// The app-backend SDK.
class AppBackendService
{
public:
    /// 0 = every dependency is available.
    using StatusCallback = std::function<void(int status)>;
    virtual ~AppBackendService() = default;
    /// Checks (and fixes) the SDK's dependencies; `done` gets the status, maybe off the game thread.
    virtual void CheckAndFixDependencies(StatusCallback done) = 0;
    /// Fetches the default app instance, which starts the SDK.
    virtual void FetchDefaultInstance() = 0;
    virtual bool HasDefaultInstance() const = 0;
};

/// The ad-mediation SDK.
class AdMediationService
{
public:
    virtual ~AdMediationService() = default;
    /// The key is a secret of the build: implementations never log or report it.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize(const std::vector<std::string>& adUnitIds) = 0;
    /// Called once the SDK has started (at once if it already has).
    virtual void OnSdkInitialized(std::function<void()> handler) = 0;
    virtual bool IsInitialized() const = 0;
};

/// The social SDK.
class SocialService
{
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
};

/// Where the game finds the four outside services: offline stand-ins unless a test or a platform
/// build puts others in. Stand-ins send nothing anywhere.
class OutsideServices
{
public:
    static AnalyticsService& Analytics();
    static AppBackendService& AppBackend();
    static AdMediationService& AdMediation();
    static SocialService& Social();
    /// Replaces a service (not owned; null restores the stand-in).
    static void SetAnalytics(AnalyticsService* s);
    static void SetAppBackend(AppBackendService* s);
    static void SetAdMediation(AdMediationService* s);
    static void SetSocial(SocialService* s);

    /// The ad-mediation key the build was configured with (empty when none was).
    static const std::string& ConfiguredAdMediationKey();

    /// The platform, Linux unless overridden.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);

    /// Analytics events go to this JSON-lines file (only when set; empty = nowhere).
    static void SetAnalyticsFile(const std::string& path);
    /// Fresh stand-ins, no file, Linux (tests).
    static void Reset();
};

} // namespace engine
