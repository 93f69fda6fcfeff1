/*
 * Stands in for the analytics, app-backend, ad and social SDKs by answering on the calling thread,
 * before the call returns. Each start is logged once, and analytics events become JSON lines
 * appended to a file if one is set.
 */
#include "engine/app/services/OfflineServices.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{

void OfflineAnalytics::RequestTrackingAuthorization(TrackingAuthorizationListener& listener)
{
    LogEvent("tracking_authorization");
    listener.OnAuthorized();
}

void OfflineAnalytics::Initialize()
{
    if (m_initialized) return;
    m_initialized = true;
    Log::Info("analytics: offline stand-in started (events are written only to a file asked for)");
    LogEvent("initialize");
}

void OfflineAnalytics::LogEvent(const std::string& name)
{
    if (m_file.empty()) return;
    // Opened and closed for each event, so earlier lines are already in the file if the run dies.
    std::ofstream out(m_file, std::ios::app);
    if (!out)
    {
        Log::Warning("analytics: cannot write events to " + m_file);
        // Forgetting the path turns later events into no-ops, so the warning is not repeated for
        // each one.
        m_file.clear();
        return;
    }
    out << nlohmann::json{{"event", name}, {"t", Time::UnscaledNow()}}.dump() << '\n';
}

void OfflineAppBackend::CheckAndFixDependencies(StatusCallback done)
{
    if (done) done(m_status);
}

void OfflineAppBackend::FetchDefaultInstance()
{
    if (m_instance) return;
    m_instance = true;
    Log::Info("app backend: offline stand-in started");
}

void OfflineAdMediation::Initialize(const std::vector<std::string>&)
{
    if (m_initialized) return;
    m_initialized = true;
    Log::Info(std::string("ad mediation: offline stand-in started (") + (HasKey() ? "key set" : "no key") +
              ")");
    // A handler may register another one, which would grow m_handlers during the loop. That
    // newcomer runs at once inside OnSdkInitialized, as m_initialized is already true, and is not
    // in this copy, so it runs once.
    const auto handlers = m_handlers;
    for (const auto& h : handlers)
        if (h) h();
}

void OfflineAdMediation::OnSdkInitialized(std::function<void()> handler)
{
    if (m_initialized && handler) handler();
    m_handlers.push_back(std::move(handler));
}

void OfflineSocial::Initialize(std::function<void()> done)
{
    if (!m_initialized) Log::Info("social: offline stand-in started");
    m_initialized = true;
    // Repeated calls log nothing more but still get their answer.
    if (done) done();
}

} // namespace engine
