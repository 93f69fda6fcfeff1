#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine
{

/// Draws nothing and counts what it was given (headless runs and tests).
class NullRenderBackend final : public RenderBackend
{
public:
    /// Counts the frame's contents.
    void Render(const RenderFrame& frame) override;
    /// "null".
    const char* Name() const override { return "null"; }

    /// Frames rendered so far.
    std::int64_t FrameCount() const { return m_frames; }
    /// Mesh draws (one per renderer and sub-mesh) in the last frame, and over all frames.
    std::size_t LastMeshDraws() const { return m_lastMeshDraws; }
    std::int64_t TotalMeshDraws() const { return m_totalMeshDraws; }
    /// Triangles of lines, trails and particles in the last frame.
    std::size_t LastEffectTriangles() const { return m_lastEffectTriangles; }
    /// Overlay quads and texts in the last frame.
    std::size_t LastOverlayItems() const { return m_lastOverlayItems; }
    /// Whether the last frame had a camera.
    bool LastHadCamera() const { return m_lastHadCamera; }

private:
    std::int64_t m_frames = 0;
    std::size_t m_lastMeshDraws = 0;
    std::int64_t m_totalMeshDraws = 0;
    std::size_t m_lastEffectTriangles = 0;
    std::size_t m_lastOverlayItems = 0;
    bool m_lastHadCamera = false;
};

} // namespace engine
