#include "engine/app/services/OutsideServices.h"

#include <memory>

#include "engine/app/services/OfflineServices.h"

namespace engine
{
namespace
{

struct Services
{
    std::unique_ptr<OfflineAnalytics> offlineAnalytics = std::make_unique<OfflineAnalytics>();
    std::unique_ptr<OfflineAppBackend> offlineBackend = std::make_unique<OfflineAppBackend>();
    std::unique_ptr<OfflineAdMediation> offlineAds = std::make_unique<OfflineAdMediation>();
    std::unique_ptr<OfflineSocial> offlineSocial = std::make_unique<OfflineSocial>();
    AnalyticsService* analytics = nullptr;
    AppBackendService* backend = nullptr;
    AdMediationService* ads = nullptr;
    SocialService* social = nullptr;
    RuntimePlatform platform = RuntimePlatform::Linux;
};

Services& S()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static Services s;
    return s;
}

} // namespace

// Defined in AdMediationKey.cpp, the one file that sees the build setting.
const char* BuildAdMediationKey();

AnalyticsService& OutsideServices::Analytics()
{
    return S().analytics ? *S().analytics : *S().offlineAnalytics;
}
AppBackendService& OutsideServices::AppBackend()
{
    return S().backend ? *S().backend : *S().offlineBackend;
}
AdMediationService& OutsideServices::AdMediation()
{
    return S().ads ? *S().ads : *S().offlineAds;
}
SocialService& OutsideServices::Social()
{
    return S().social ? *S().social : *S().offlineSocial;
}
void OutsideServices::SetAnalytics(AnalyticsService* s)
{
    S().analytics = s;
}
void OutsideServices::SetAppBackend(AppBackendService* s)
{
    S().backend = s;
}
void OutsideServices::SetAdMediation(AdMediationService* s)
{
    S().ads = s;
}
void OutsideServices::SetSocial(SocialService* s)
{
    S().social = s;
}

const std::string& OutsideServices::ConfiguredAdMediationKey()
{
    // Copied from the build setting on the first call; later calls return the same string.
    static const std::string key = BuildAdMediationKey();
    return key;
}

RuntimePlatform OutsideServices::Platform()
{
    return S().platform;
}
void OutsideServices::SetPlatform(RuntimePlatform p)
{
    S().platform = p;
}

void OutsideServices::SetAnalyticsFile(const std::string& path)
{
    S().offlineAnalytics->SetFile(path);
}

void OutsideServices::Reset()
{
    S() = Services{};
}

} // namespace engine
