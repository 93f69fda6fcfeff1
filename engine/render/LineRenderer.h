#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

class Registry;

/// A camera-facing strip through two or more points, its width and colour going from the start
/// values at the first point to the end values at the last. Unlit and alpha-blended.
class LineRenderer : public Renderer
{
public:
    /// The points, in world space or (with UseWorldSpace() false) in the object's space.
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    /// Number of points.
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows (with zero points) or shrinks the point list.
    void SetPositionCount(int count);
    /// Point `index`; indices outside the list read zero and are not written.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    /// Whether the points are in world space (else in the object's space).
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    /// Width at the first point.
    float StartWidth() const { return m_startWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    /// Width at the last point.
    float EndWidth() const { return m_endWidth; }
    void SetEndWidth(float w) { m_endWidth = w; }
    /// Colour at the first point.
    const Color& StartColor() const { return m_startColor; }
    void SetStartColor(const Color& c) { m_startColor = c; }
    /// Colour at the last point.
    const Color& EndColor() const { return m_endColor; }
    void SetEndColor(const Color& c) { m_endColor = c; }

    /// Adds the strip to the frame.
    void Collect(FrameBuilder& builder) override;

    /// Scene-data registration: "positions", "useWorldSpace", "startWidth", "endWidth",
    /// "startColor", "endColor".
    static void Register(Registry& r);

private:
    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    std::vector<Vector3> m_scratch;
};

} // namespace engine
