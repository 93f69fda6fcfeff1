/*
 * Tallies frames instead of drawing them: the frame and mesh-draw totals accumulate, while the
 * other counters are overwritten and describe the latest frame.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderFrame.h"

namespace engine
{

void NullRenderBackend::Render(const RenderFrame& frame)
{
    ++m_frames;
    m_lastHadCamera = frame.hasCamera;
    m_lastMeshDraws = frame.meshes.size();
    m_totalMeshDraws += static_cast<std::int64_t>(frame.meshes.size());
    m_lastEffectTriangles = frame.effectIndices.size() / 3;
    m_lastOverlayItems = frame.overlay ? frame.overlay->Items().size() : 0;
}

} // namespace engine
