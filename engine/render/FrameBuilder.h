#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderFrame.h"

namespace engine
{

class Mesh;

/// Helps renderers add to a RenderFrame: meshes with their draw order data, camera-facing ribbons
/// and billboards. Knows the camera the frame is seen through.
class FrameBuilder
{
public:
    /// Builds into `frame`, seen from a camera at `position` with rotation axes `right`, `up` and
    /// `forward` (its +Z); `viewMirrors` tells whether the view matrix flips handedness.
    FrameBuilder(RenderFrame& frame, const Vector3& position, const Vector3& right, const Vector3& up,
                 const Vector3& forward, bool orthographic, bool viewMirrors);

    /// The frame being built.
    RenderFrame& Frame() const { return *m_frame; }
    /// The camera's position and its right, up and forward axes in world space.
    const Vector3& CameraPosition() const { return m_position; }
    const Vector3& CameraRight() const { return m_right; }
    const Vector3& CameraUp() const { return m_up; }
    const Vector3& CameraForward() const { return m_forward; }

    /// Adds one sub-mesh of `mesh` drawn with `model` and the given colours.
    void AddMesh(const Mesh& mesh, std::uint32_t subMesh, const Matrix4x4& model, const Color& baseColor,
                 const Color& emissionColor, bool unlit);
    /// Adds a strip through `points` turned to face the camera; width and colour go from the
    /// start values at the first point to the end values at the last, by length along the strip.
    void AddRibbon(std::span<const Vector3> points, float startWidth, float endWidth, const Color& startColor,
                   const Color& endColor);
    /// Adds a camera-facing square of side `size` centred on `centre`.
    void AddBillboard(const Vector3& centre, float size, const Color& color);

private:
    std::uint32_t Vertex(const Vector3& p, const Color& c);

    RenderFrame* m_frame;
    Vector3 m_position, m_right, m_up, m_forward;
    bool m_orthographic;
    bool m_viewMirrors;
};

} // namespace engine
