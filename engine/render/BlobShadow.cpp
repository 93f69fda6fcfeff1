/*
 * Draws a fake shadow as a small triangle mesh appended to the frame's effect buffers. Collect
 * takes the object's height above a fixed ground level, asks AlphaAt and ScaleAt how dark and how
 * large the blob is there, and lays out a centre point and two rings in the ground plane. The
 * vertices hold world positions, so the result depends on the transform at the moment of the call.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/render/FrameBuilder.h"

namespace engine
{
namespace
{
constexpr int k_Segments = 20;
// Just above the ground so the depth test does not flicker between the two.
constexpr float k_Lift = 0.03f;
} // namespace

void BlobShadow::SetRadii(float x, float z)
{
    m_radiusX = std::max(x, 0.0f);
    m_radiusZ = std::max(z, 0.0f);
}

void BlobShadow::SetFadeHeight(float h)
{
    m_fadeHeight = std::max(h, 0.01f);
}

float BlobShadow::AlphaAt(float height, float fadeHeight)
{
    // Between -0.5 and 0 the clamp below gives full darkness, so an object sunk slightly into the
    // ground keeps its shadow.
    if (height < -0.5f) return 0; // under the floor: nothing to cast on
    const float t = Mathf::Clamp01(height / std::max(fadeHeight, 0.01f));
    return 1 - t;
}

float BlobShadow::ScaleAt(float height, float fadeHeight)
{
    // The floor of 0.01 is repeated here because callers can pass their own fadeHeight, and 0
    // would divide by zero. With height 5 and fadeHeight 10, t is 0.5 and the scale 0.7; it never
    // drops below 0.4.
    const float t = Mathf::Clamp01(height / std::max(fadeHeight, 0.01f));
    return 1 - 0.6f * t;
}

void BlobShadow::Collect(FrameBuilder& builder)
{
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    const float height = p.y - m_groundHeight;
    const float alpha = m_color.a * AlphaAt(height, m_fadeHeight);
    if (alpha <= 0.001f) return;
    const float scale = ScaleAt(height, m_fadeHeight);
    // Flattened axes of the object on the ground plane, so long shapes (trains) keep their heading.
    Vector3 ax = t.Right();
    ax.y = 0;
    ax = ax.Normalized();
    // An object whose right axis points straight up or down has no heading left after flattening,
    // so world right stands in.
    if (ax == Vector3::Zero()) ax = Vector3::Right();
    const Vector3 az{-ax.z, 0, ax.x};
    const Vector3 centre{p.x, m_groundHeight + k_Lift, p.z};
    const Color inner{m_color.r, m_color.g, m_color.b, alpha};
    const Color outer{m_color.r, m_color.g, m_color.b, 0};
    RenderFrame& frame = builder.Frame();
    // Other effects share these buffers, so the indices must be offset by the vertices already
    // there.
    const auto base = static_cast<std::uint32_t>(frame.effectVertices.size());
    frame.effectVertices.push_back({centre, inner});
    // A solid core out to 70% of the radius, then a soft rim that fades to nothing.
    for (int ring = 0; ring < 2; ++ring)
    {
        const float r = (ring == 0 ? 0.7f : 1.0f) * scale;
        const Color& c = ring == 0 ? inner : outer;
        for (int i = 0; i < k_Segments; ++i)
        {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / k_Segments;
            frame.effectVertices.push_back(
                {centre + ax * (std::cos(a) * m_radiusX * r) + az * (std::sin(a) * m_radiusZ * r), c});
        }
    }
    for (std::uint32_t i = 0; i < k_Segments; ++i)
    {
        // The modulo joins the last segment back to the first. From base, the centre is 0, the
        // inner ring 1 to 20 and the outer ring 21 to 40; a segment adds one core triangle and two
        // for the rim.
        const std::uint32_t j = (i + 1) % k_Segments;
        const std::uint32_t in0 = base + 1 + i, in1 = base + 1 + j;
        const std::uint32_t out0 = base + 1 + k_Segments + i, out1 = base + 1 + k_Segments + j;
        frame.effectIndices.insert(frame.effectIndices.end(),
                                   {base, in0, in1, in0, out0, out1, in0, out1, in1});
    }
}

void BlobShadow::Register(Registry& r)
{
    r.Component<BlobShadow>("BlobShadow")
        .Field("radiusX", &BlobShadow::m_radiusX)
        .Field("radiusZ", &BlobShadow::m_radiusZ)
        .Field("groundHeight", &BlobShadow::m_groundHeight)
        .Field("fadeHeight", &BlobShadow::m_fadeHeight)
        .Field("color", &BlobShadow::m_color);
}

} // namespace engine
