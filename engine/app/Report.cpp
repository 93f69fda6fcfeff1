/*
 * Builds the JSON report of a run from snapshots of the current runtime, to which registered
 * contributors add their own values. After Open, samples are streamed to the file as they are
 * taken and only the latest stays in memory; without it they pile up in a list. Finish takes the
 * closing snapshot, AddToFinal extends it, and Write completes the file. Finish replaces the final
 * value whole, so it has to come before AddToFinal.
 */
#include "engine/app/Report.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/KeyValueStore.h"

namespace engine
{
namespace
{

// A function-local static is created on first use, so contributors can be added even while other
// globals are still being initialised.
std::vector<Report::Contributor>& Contributors()
{
    static std::vector<Report::Contributor> list;
    return list;
}

ReportValue StoredPrefs()
{
    ReportValue prefs = ReportValue::Object();
    for (const auto& e : KeyValueStore::Current().Entries())
    {
        switch (e.type)
        {
        case KeyValueStore::ValueType::Int:
            // The store hands out numbers as text; converting them makes them JSON numbers. A
            // double holds every 32-bit int exactly.
            prefs.Set(e.key, std::stod(e.value));
            break;
        case KeyValueStore::ValueType::Float:
            prefs.Set(e.key, std::stod(e.value));
            break;
        case KeyValueStore::ValueType::String:
            prefs.Set(e.key, e.value);
            break;
        }
    }
    return prefs;
}

// Resident memory of this process, from /proc (0 where there is none).
long ResidentKB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        // The second field counts resident pages, not bytes: with 4096-byte pages, 1000 of them
        // give 4000 KB.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

void Report::AddContributor(Contributor contributor)
{
    Contributors().push_back(std::move(contributor));
}
void Report::ClearContributors()
{
    Contributors().clear();
}

ReportValue Report::MakeSample()
{
    Runtime& rt = Runtime::Current();
    ReportValue s = ReportValue::Object();
    s.Set("scene", rt.Scenes().GetActiveScene().Name());
    // Rounded to the millisecond: the float clock's last digits are noise, not time.
    s.Set("t", std::round(static_cast<double>(rt.GetClock().unscaledTime) * 1000.0) / 1000.0);
    s.Set("frame", static_cast<long long>(rt.GetClock().frameCount));
    s.Set("timeScale", rt.GetClock().timeScale);
    // Without a render module, or with rendering off, the drawing keys are left out instead of
    // being reported as 0.
    if (const RenderWorld* world = rt.FindModule<RenderWorld>(); world && world->RenderEnabled())
    {
        const RenderWorld::FrameStats stats = world->LastFrameStats();
        s.Set("meshDraws", stats.meshDraws);
        s.Set("drawBatches", stats.meshBatches);
        // A negative count means there is no figure to give, so the key is omitted.
        if (stats.drawCalls >= 0) s.Set("drawCalls", stats.drawCalls);
    }
    // Contributors run in the order they were added, on a sample that already holds the engine's
    // values.
    for (const auto& c : Contributors())
        c(s);
    // For soak runs: what the process costs. Off by default, so a run's report stays reproducible.
    static const bool costs = std::getenv("METRO_FLING_REPORT_COSTS") != nullptr;
    if (costs)
    {
        s.Set("rssKB", static_cast<long long>(ResidentKB()));
        s.Set("cpuSeconds", static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    }
    return s;
}

// A stream still open here was never completed by Write, so its JSON lacks the closing part and
// the file is removed.
Report::~Report()
{
    if (!m_stream.is_open()) return;
    m_stream.close();
    std::remove(m_streamPath.c_str());
}

bool Report::Open(const std::string& path, std::string& error)
{
    m_stream.open(path, std::ios::binary | std::ios::trunc);
    m_streamPath = path;
    m_streamed = 0;
    m_samples.clear();
    // Leaves the object and its list open; Write adds the matching brackets.
    if (m_stream) m_stream << "{\"samples\":[";
    return !Failed(path, error);
}

void Report::Sample()
{
    if (!m_stream.is_open())
    {
        m_samples.push_back(MakeSample());
        return;
    }
    // While streaming, the list holds a single slot that each sample overwrites, so memory does
    // not grow with the length of the run.
    if (m_samples.empty()) m_samples.emplace_back();
    m_samples.back() = MakeSample();
    // The comma goes before every sample but the first, which gives a,b,c with none trailing.
    m_stream << (m_streamed++ > 0 ? "," : "") << m_samples.back().ToJson();
}
void Report::Finish()
{
    m_final = MakeSample();
}
void Report::AddToFinal(std::string_view key, ReportValue value)
{
    m_final.Set(key, std::move(value));
}

ReportValue Report::ToValue() const
{
    ReportValue root = ReportValue::Object();
    // Set returns a reference to the stored list, which is filled before further keys are added to
    // root.
    ReportValue& samples = root.Set("samples", ReportValue::List());
    for (const auto& s : m_samples)
        samples.Push(s);
    root.Set("final", m_final);
    root.Set("prefs", StoredPrefs());
    return root;
}

bool Report::Failed(const std::string& path, std::string& error) const
{
    // Both tests count: a stream that was never opened still reports good().
    if (m_stream.is_open() && m_stream.good()) return false;
    error = "cannot write the report to " + path;
    return true;
}

bool Report::Write(const std::string& path, std::string& error)
{
    if (m_stream.is_open() && path == m_streamPath)
    {
        // Closes what Open began, giving the same samples, final and prefs keys as ToValue.
        m_stream << "],\"final\":" << m_final.ToJson() << ",\"prefs\":" << StoredPrefs().ToJson() << "}\n";
        m_stream.flush();
        // Checked after the flush, so that a full disk is noticed, and before the close, since
        // Failed treats a closed stream as an error. Closing then tells the destructor to keep the
        // file.
        const bool failed = Failed(path, error);
        m_stream.close();
        return !failed;
    }
    // With no stream open on this path, the report is written in one go from the samples in
    // memory.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        error = "cannot write report to " + path;
        return false;
    }
    out << ToValue().ToJson() << '\n';
    if (!out)
    {
        error = "writing the report to " + path + " failed";
        return false;
    }
    return true;
}

} // namespace engine
