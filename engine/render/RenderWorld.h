#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderFrame.h"

namespace engine
{

class AmbientLight;
class Light;
class NullRenderBackend;
class RenderBackend;
class Renderer;

/// The drawing state of a runtime (a RuntimeModule): the renderers, lights and overlay of the
/// loaded scenes. At FrameStage::Render it builds a RenderFrame seen through Camera::Main() at
/// Screen's size and hands it to the backend (its own NullRenderBackend unless one is set).
class RenderWorld final : public RuntimeModule
{
public:
    /// Draws the overlay of a frame (the UI registers one).
    using OverlayCallback = std::function<void(OverlayBatch& overlay)>;

    /// Made by Runtime::Module<RenderWorld>().
    RenderWorld();
    ~RenderWorld() override;

    /// The current runtime's render world.
    static RenderWorld& Current();

    /// Where frames go; never null.
    RenderBackend& Backend() const;
    /// Sends frames to `backend` (not owned; it must outlive its use); null restores the null one.
    void SetBackend(RenderBackend* backend);
    /// While false the Render stage builds and draws nothing (screenshots still work).
    bool RenderEnabled() const { return m_renderEnabled; }
    void SetRenderEnabled(bool enabled) { m_renderEnabled = enabled; }

    /// Light used while no Light component is enabled: direction it travels, colour x intensity.
    const Vector3& DefaultLightDirection() const { return m_defaultLightDirection; }
    void SetDefaultLightDirection(const Vector3& d) { m_defaultLightDirection = d.Normalized(); }
    const Color& DefaultLightColor() const { return m_defaultLightColor; }
    void SetDefaultLightColor(const Color& c) { m_defaultLightColor = c; }
    /// Ambient light used while no AmbientLight component is enabled (from above and below).
    const Color& DefaultAmbientSky() const { return m_defaultSky; }
    void SetDefaultAmbientSky(const Color& c) { m_defaultSky = c; }
    const Color& DefaultAmbientGround() const { return m_defaultGround; }
    void SetDefaultAmbientGround(const Color& c) { m_defaultGround = c; }

    /// Fills `frame` with what Camera::Main() sees on a width x height target (the camera's aspect
    /// follows that size while the frame is built).
    void BuildFrame(RenderFrame& frame, int width, int height);
    /// Builds a frame at Screen's size and draws it with the backend (the Render stage does this).
    void RenderNow();

    /// Quads and text for the next frame only (cleared after each Render stage).
    OverlayBatch& Overlay() { return m_overlay; }
    /// Adds a callback run for every frame built; returns an id for RemoveOverlayCallback.
    int AddOverlayCallback(OverlayCallback callback);
    /// Stops a callback (also from inside it).
    void RemoveOverlayCallback(int id);

    /// What the last frame drawn by the Render stage held.
    struct FrameStats
    {
        int meshDraws = 0;   ///< sub-mesh draws the renderers added
        int meshBatches = 0; ///< of those, draw calls after instancing (one per mesh and sub-mesh)
        int drawCalls = -1;  ///< every call the backend issued (-1 for a backend that draws nothing)
    };
    FrameStats LastFrameStats() const;
    /// Draw calls an instancing backend needs for the meshes of `frame`: one per distinct mesh,
    /// sub-mesh and winding among the opaque draws, one per blended draw.
    static int CountMeshBatches(const RenderFrame& frame);

    /// Number of active and enabled renderers.
    std::size_t RendererCount() const { return m_renderers.size(); }

    /// Renders at FrameStage::Render, then clears the one-frame overlay.
    void OnStage(FrameStage stage, float dt) override;

    /// Renderer, Light and AmbientLight components list themselves while enabled.
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    void AddAmbient(AmbientLight& a);
    void RemoveAmbient(AmbientLight& a);

private:
    void BuildOverlay();

    std::unique_ptr<NullRenderBackend> m_null;
    RenderBackend* m_backend = nullptr;
    bool m_renderEnabled = true;
    std::vector<Ref<Renderer>> m_renderers;
    std::vector<Ref<Light>> m_lights;
    std::vector<Ref<AmbientLight>> m_ambients;
    std::vector<std::pair<int, OverlayCallback>> m_overlayCallbacks;
    int m_nextCallbackId = 1;
    OverlayBatch m_overlay;
    OverlayBatch m_frameOverlay;
    RenderFrame m_frame;
    Vector3 m_defaultLightDirection;
    Color m_defaultLightColor{0.8f, 0.78f, 0.74f, 1};
    Color m_defaultSky{0.5f, 0.53f, 0.6f, 1};
    Color m_defaultGround{0.32f, 0.3f, 0.3f, 1};
};

} // namespace engine
