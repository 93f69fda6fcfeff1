#pragma once
#include <string>
#include <vector>

#include "engine/app/services/OutsideServices.h"

namespace engine
{

/// Analytics that answers "authorized" at once and writes events to a JSON-lines file only when
/// one is set.
class OfflineAnalytics final : public AnalyticsService
{
public:
    void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) override;
    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void LogEvent(const std::string& name) override;
    /// Where events go; empty = nowhere.
    void SetFile(std::string path) { m_file = std::move(path); }

private:
    bool m_initialized = false;
    std::string m_file;
};

/// An app backend whose dependencies are always there (status 0 unless told otherwise).
class OfflineAppBackend final : public AppBackendService
{
public:
    void CheckAndFixDependencies(StatusCallback done) override;
    void FetchDefaultInstance() override;
    bool HasDefaultInstance() const override { return m_instance; }
    /// The status the next checks report.
    void SetDependencyStatus(int status) { m_status = status; }

private:
    int m_status = 0;
    bool m_instance = false;
};

/// Ad mediation that starts at once and shows nothing; it keeps the key without ever showing it.
class OfflineAdMediation final : public AdMediationService
{
public:
    void SetSdkKey(const std::string& key) override { m_key = key; }
    void Initialize(const std::vector<std::string>& adUnitIds) override;
    void OnSdkInitialized(std::function<void()> handler) override;
    bool IsInitialized() const override { return m_initialized; }
    /// True when a key was given (the only thing said about it).
    bool HasKey() const { return !m_key.empty(); }

private:
    std::string m_key;
    bool m_initialized = false;
    std::vector<std::function<void()>> m_handlers;
};

/// A social SDK that starts at once and counts app activations.
class OfflineSocial final : public SocialService
{
public:
    bool IsInitialized() const override { return m_initialized; }
    void Initialize(std::function<void()> done) override;
    void ActivateApp() override { ++m_activations; }
    int Activations() const { return m_activations; }

private:
    bool m_initialized = false;
    int m_activations = 0;
};

} // namespace engine
