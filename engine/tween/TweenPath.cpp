/*
 * Walks a Catmull-Rom curve at constant speed. Build copies the points and sums short chords along
 * the curve into a table of cumulative lengths. Evaluate searches that table to turn a fraction of
 * the length into a curve parameter, and EvaluateParameter blends the four points around that
 * parameter. Build has to run first, because the table and the points are all that the evaluators
 * read.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine
{
namespace
{

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace

void TweenPath::Build(const Vector3* points, int count, int resolution)
{
    m_count = std::clamp(count, 0, k_MaxPoints);
    for (int i = 0; i < m_count; ++i)
        m_points[i] = points[i];
    const int segments = std::max(m_count - 1, 0);
    m_sampleCount = 0;
    if (segments == 0) return;
    // The upper bound keeps the table within m_lengths: 16 points make 15 segments, so at most 256
    // / 15 = 17 samples each, 255 in all plus the leading zero.
    m_samplesPerSegment = std::clamp(resolution, 1, k_MaxSamples / segments);
    const int total = segments * m_samplesPerSegment;
    m_lengths[0] = 0;
    Vector3 previous = m_points[0];
    for (int i = 1; i <= total; ++i)
    {
        const Vector3 p = EvaluateParameter(static_cast<float>(i) / static_cast<float>(m_samplesPerSegment));
        m_lengths[i] = m_lengths[i - 1] + Vector3::Distance(previous, p);
        previous = p;
    }
    m_sampleCount = total + 1;
}

Vector3 TweenPath::EvaluateParameter(float s) const
{
    if (m_count == 0) return {};
    const int segments = m_count - 1;
    if (segments == 0 || s <= 0) return m_points[0];
    if (s >= static_cast<float>(segments)) return m_points[segments];
    const int i = std::min(static_cast<int>(s), segments - 1);
    const float t = s - static_cast<float>(i);
    const Vector3& p1 = m_points[i];
    const Vector3& p2 = m_points[i + 1];
    // End segments mirror their neighbour so the curve leaves the first and reaches the last point smoothly.
    const Vector3 p0 = i > 0 ? m_points[i - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = i + 2 < m_count ? m_points[i + 2] : p2 * 2.0f - p1;
    return CatmullRom(p0, p1, p2, p3, t);
}

Vector3 TweenPath::Evaluate(float u) const
{
    if (m_count == 0) return {};
    if (m_sampleCount < 2) return m_points[0];
    if (u <= 0) return m_points[0];
    if (u >= 1) return m_points[m_count - 1];
    const float total = m_lengths[m_sampleCount - 1];
    // Points that all coincide give a curve of no length, which has no fraction to search for.
    if (total <= 0) return m_points[0];
    const float target = u * total;
    const float* end = m_lengths + m_sampleCount;
    // With lengths 0, 1, 3 and u = 0.5 the target is 1.5, so hi = 2, lo = 1 and f = 0.25: the
    // point lies at sample 1.25. The lower clamp keeps lo from going below 0.
    const int hi = std::clamp(static_cast<int>(std::lower_bound(m_lengths, end, target) - m_lengths), 1,
                              m_sampleCount - 1);
    const int lo = hi - 1;
    const float span = m_lengths[hi] - m_lengths[lo];
    const float f = span > 0 ? (target - m_lengths[lo]) / span : 0.0f;
    return EvaluateParameter((static_cast<float>(lo) + f) / static_cast<float>(m_samplesPerSegment));
}

} // namespace engine
