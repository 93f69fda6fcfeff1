#pragma once
#include <cstddef>
#include <vector>

#include "engine/app/ReportValue.h"

namespace engine
{

/// Frame times of a window loop: the time from one frame to the next and the time the frame's own
/// work took (stepping, drawing, presenting; without the wait for the frame rate).
class FrameTimeStats
{
public:
    /// Room for this many frames before the lists grow.
    explicit FrameTimeStats(std::size_t reserve = 1 << 16);
    /// Adds one frame (seconds).
    void Add(double period, double work);
    std::size_t Frames() const { return m_period.size(); }
    /// {"frames", "meanMs", "medianMs", "p95Ms", "worstMs", "workMeanMs", "workWorstMs"}.
    ReportValue ToValue() const;

    /// Mean, median, 95th percentile and largest of `values` (0 when empty), in the same unit.
    static double Mean(const std::vector<double>& values);
    static double Percentile(std::vector<double> values, double fraction);
    static double Worst(const std::vector<double>& values);

private:
    std::vector<double> m_period;
    std::vector<double> m_work;
};

} // namespace engine
