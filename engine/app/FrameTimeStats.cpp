/*
 * Collects two parallel lists of frame times in seconds and boils them down to millisecond figures
 * for the report. Adding a frame is just two appends; the summing and partial sorting wait until
 * ToValue.
 */
#include "engine/app/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine
{

// The default of 65536 frames lasts about 18 minutes at 60 frames a second before an append has to
// reallocate.
FrameTimeStats::FrameTimeStats(std::size_t reserve)
{
    m_period.reserve(reserve);
    m_work.reserve(reserve);
}

void FrameTimeStats::Add(double period, double work)
{
    m_period.push_back(period);
    m_work.push_back(work);
}

double FrameTimeStats::Mean(const std::vector<double>& values)
{
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Takes its own copy of the list, because nth_element reorders it.
double FrameTimeStats::Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Nearest rank, without interpolation: for 5 values and 0.95, 0.95 * 4 = 3.8 rounds to index
    // 4, the largest.
    const auto k = static_cast<std::size_t>(std::lround(clamped * static_cast<double>(values.size() - 1)));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

double FrameTimeStats::Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

ReportValue FrameTimeStats::ToValue() const
{
    ReportValue v = ReportValue::Object();
    v.Set("frames", static_cast<long long>(m_period.size()));
    v.Set("meanMs", Mean(m_period) * 1000);
    v.Set("medianMs", Percentile(m_period, 0.5) * 1000);
    v.Set("p95Ms", Percentile(m_period, 0.95) * 1000);
    v.Set("worstMs", Worst(m_period) * 1000);
    v.Set("workMeanMs", Mean(m_work) * 1000);
    v.Set("workWorstMs", Worst(m_work) * 1000);
    return v;
}

} // namespace engine
