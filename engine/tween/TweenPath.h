#pragma once
#include <cstddef>

#include "engine/math/Vector3.h"

namespace engine
{

/// A Catmull-Rom curve through up to k_MaxPoints points, walked at constant speed: an arc-length
/// table with `resolution` samples per segment maps progress to the curve. Fixed size, no heap.
class TweenPath
{
public:
    /// Most points a path keeps (its start included).
    static constexpr int k_MaxPoints = 16;
    /// Most arc-length samples over the whole path.
    static constexpr int k_MaxSamples = 256;

    /// Builds the curve through `points` (at least one; extra points beyond k_MaxPoints are dropped).
    void Build(const Vector3* points, int count, int resolution);
    /// The point at progress `u` in [0, 1] along the curve's length (the first point at 0, the last at 1).
    Vector3 Evaluate(float u) const;
    /// The point at curve parameter `s` in [0, segments]: point i at s = i.
    Vector3 EvaluateParameter(float s) const;
    /// Approximate length of the curve.
    float Length() const { return m_sampleCount > 0 ? m_lengths[m_sampleCount - 1] : 0.0f; }
    /// Points the curve passes through, and each of them.
    int PointCount() const { return m_count; }
    const Vector3& Point(int i) const { return m_points[i]; }

private:
    Vector3 m_points[k_MaxPoints];
    float m_lengths[k_MaxSamples + 1] = {};
    int m_count = 0;
    int m_samplesPerSegment = 1;
    int m_sampleCount = 0;
};

} // namespace engine
