#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

class Registry;

/// A camera-facing ribbon behind a moving object through where it was during the last Time()
/// seconds (scaled time). Start values apply at the object, end values at the oldest point.
/// Points are recorded after the frame's late steps; enabling the trail clears it.
class TrailRenderer : public Renderer
{
public:
    /// How long a point stays, in seconds.
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    /// Width at the object.
    float StartWidth() const { return m_startWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    /// Width at the oldest point.
    float EndWidth() const { return m_endWidth; }
    void SetEndWidth(float w) { m_endWidth = w; }
    /// Colour at the object.
    const Color& StartColor() const { return m_startColor; }
    void SetStartColor(const Color& c) { m_startColor = c; }
    /// Colour at the oldest point.
    const Color& EndColor() const { return m_endColor; }
    void SetEndColor(const Color& c) { m_endColor = c; }
    /// A new point is recorded once the object has moved this far from the last one.
    float MinVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float d) { m_minVertexDistance = d; }
    /// While false no points are added (the existing ones still age away).
    bool Emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }

    /// Forgets every recorded point.
    void Clear() { m_points.clear(); }
    /// Number of recorded points.
    int PointCount() const { return static_cast<int>(m_points.size()); }
    /// Recorded point `index` (0 = oldest); zero outside the list.
    Vector3 GetPoint(int index) const;

    /// Adds the ribbon to the frame.
    void Collect(FrameBuilder& builder) override;

    /// Scene-data registration: "time", "startWidth", "endWidth", "startColor", "endColor",
    /// "minVertexDistance", "emitting".
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    struct Point
    {
        Vector3 position;
        float time;
    };
    void DropOld(float now);

    float m_time = 0.5f;
    float m_startWidth = 0.2f;
    float m_endWidth = 0;
    Color m_startColor = Color::White();
    Color m_endColor{1, 1, 1, 0};
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
    std::vector<Point> m_points;
    std::vector<Vector3> m_scratch;
};

} // namespace engine
