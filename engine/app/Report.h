#pragma once
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ReportValue.h"

namespace engine
{

/// The run report: one sample per second of game time, a final sample and the stored prefs.
/// Subsystems add their keys through contributors.
class Report
{
public:
    /// Adds keys to a sample (called once per sample, in registration order).
    using Contributor = std::function<void(ReportValue& sample)>;

    Report() = default;
    /// A stream opened but never finished (the run stopped before it began) leaves no half file.
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    /// Registers a contributor for every report made from now on (process-wide).
    static void AddContributor(Contributor contributor);
    /// Removes all contributors (tests).
    static void ClearContributors();

    /// Streams every later sample straight to `path`, keeping only the latest in memory, so a long
    /// run holds no history. False (with `error`) when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    /// Takes a sample now: scene, t, frame, timeScale, then each contributor's keys.
    void Sample();
    /// Writes {"samples": [...], "final": {...}, "prefs": {...}} (finishing an opened stream, whose
    /// path it must be); false (with `error`) on I/O failure.
    bool Write(const std::string& path, std::string& error);
    /// The whole report as one value (a fresh final sample is taken first by Finish()).
    ReportValue ToValue() const;
    /// Takes the final sample.
    void Finish();
    /// Adds a member to the final sample (after Finish; a later Finish drops it).
    void AddToFinal(std::string_view key, ReportValue value);

    const std::vector<ReportValue>& Samples() const { return m_samples; }

private:
    static ReportValue MakeSample();
    bool Failed(const std::string& path, std::string& error) const;
    std::vector<ReportValue> m_samples;
    ReportValue m_final;
    std::ofstream m_stream;
    std::string m_streamPath;
    long long m_streamed = 0;
};

} // namespace engine
