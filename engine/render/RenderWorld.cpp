/*
 * Collects the scene's active lights and renderers into a RenderFrame and passes it to a backend.
 * Components list themselves here through the Add and Remove methods. On the Render stage OnStage
 * calls RenderNow, which has BuildFrame fill the light, overlay and camera parts and then lets
 * each live renderer add its draws. The one-frame overlay is cleared only after that, so it can go
 * into several frames built before then.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/AmbientLight.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/internal/RenderMath.h"

namespace engine
{
namespace
{

// The largest index, so it also fails the range check in RemoveRenderer.
constexpr std::size_t k_NotListed = static_cast<std::size_t>(-1);

// Sets Screen's size for the life of the scope: the camera's aspect reads it.
class ScreenSizeScope
{
public:
    ScreenSizeScope(int width, int height) : m_width(Screen::Width()), m_height(Screen::Height())
    {
        if (width != m_width || height != m_height) Screen::SetSize(width, height);
    }
    ~ScreenSizeScope()
    {
        if (Screen::Width() != m_width || Screen::Height() != m_height) Screen::SetSize(m_width, m_height);
    }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

private:
    int m_width, m_height;
};

// The earliest listed one wins, so a second enabled light has no effect until the first goes away.
template <class T> T* FirstAlive(const std::vector<Ref<T>>& list)
{
    for (const Ref<T>& r : list)
        if (T* t = r.Get(); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

// Also drops references whose object is already gone.
template <class T> void RemoveFrom(std::vector<Ref<T>>& list, T& item)
{
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

} // namespace

RenderWorld::RenderWorld()
    : m_null(std::make_unique<NullRenderBackend>()),
      m_defaultLightDirection(Vector3{0.3f, -1, 0.5f}.Normalized())
{
}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Current()
{
    return Runtime::Current().Module<RenderWorld>();
}

RenderBackend& RenderWorld::Backend() const
{
    return m_backend ? *m_backend : *m_null;
}

void RenderWorld::SetBackend(RenderBackend* backend)
{
    m_backend = backend;
}

void RenderWorld::AddRenderer(Renderer& r)
{
    // A renderer already listed is left alone, as a second entry would break the one index it
    // stores.
    if (r.m_worldIndex != k_NotListed) return;
    r.m_worldIndex = m_renderers.size();
    m_renderers.emplace_back(&r);
}

void RenderWorld::RemoveRenderer(Renderer& r)
{
    const std::size_t i = r.m_worldIndex;
    if (i >= m_renderers.size() || m_renderers[i].Get() != &r) return;
    // Swap with the last one: removal stays O(1) with thousands of renderers.
    m_renderers[i] = m_renderers.back();
    // Removing A from [A, B, C] gives [C, B], and C must learn its new index 0. When `r` is itself
    // the last entry this writes to `r`, so its index is reset only afterwards.
    if (Renderer* moved = m_renderers[i].Get()) moved->m_worldIndex = i;
    m_renderers.pop_back();
    r.m_worldIndex = k_NotListed;
}

void RenderWorld::AddLight(Light& l)
{
    m_lights.emplace_back(&l);
}

void RenderWorld::RemoveLight(Light& l)
{
    RemoveFrom(m_lights, l);
}

void RenderWorld::AddAmbient(AmbientLight& a)
{
    m_ambients.emplace_back(&a);
}

void RenderWorld::RemoveAmbient(AmbientLight& a)
{
    RemoveFrom(m_ambients, a);
}

int RenderWorld::AddOverlayCallback(OverlayCallback callback)
{
    // Ids count up from 1 and are not reused, so an old id cannot stop a newer callback.
    const int id = m_nextCallbackId++;
    m_overlayCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void RenderWorld::RemoveOverlayCallback(int id)
{
    // Cleared rather than erased: a callback may remove itself while the list is walked.
    for (auto& [cid, fn] : m_overlayCallbacks)
        if (cid == id) fn = nullptr;
}

void RenderWorld::BuildOverlay()
{
    // Works on a separate batch, so what callbacks draw does not pile up in m_overlay. Callbacks
    // come after it and so draw on top.
    m_frameOverlay.Clear();
    m_frameOverlay.Append(m_overlay);
    // Fixed before the walk: a callback added during it waits for the next frame. Cleared entries
    // are erased only once the walk is over.
    const std::size_t count = m_overlayCallbacks.size();
    for (std::size_t i = 0; i < count; ++i)
        if (m_overlayCallbacks[i].second) m_overlayCallbacks[i].second(m_frameOverlay);
    std::erase_if(m_overlayCallbacks, [](const auto& e) { return !e.second; });
}

void RenderWorld::BuildFrame(RenderFrame& frame, int width, int height)
{
    // Must come before the camera's matrices are read, and lasts until the function returns, on
    // the early path too.
    ScreenSizeScope screen(width, height);
    frame.Clear();
    frame.width = std::max(width, 1);
    frame.height = std::max(height, 1);

    if (const Light* light = FirstAlive(m_lights))
    {
        frame.lightDirection = light->Direction();
        frame.lightColor = light->GetColor() * light->Intensity();
    }
    else
    {
        frame.lightDirection = m_defaultLightDirection;
        frame.lightColor = m_defaultLightColor;
    }
    if (const AmbientLight* ambient = FirstAlive(m_ambients))
    {
        frame.ambientSky = ambient->SkyColor();
        frame.ambientGround = ambient->GroundColor();
    }
    else
    {
        frame.ambientSky = m_defaultSky;
        frame.ambientGround = m_defaultGround;
    }

    BuildOverlay();
    // Points at a member that the next BuildFrame overwrites, so draw this frame before building
    // another.
    frame.overlay = &m_frameOverlay;

    Camera* camera = Camera::Main();
    // Without a camera the renderers are not asked for draws. The matrices keep their earlier
    // values, so hasCamera must be checked before using them.
    if (!camera)
    {
        frame.clearColor = Color::Black();
        return;
    }
    const Transform& ct = camera->GetTransform();
    frame.hasCamera = true;
    frame.view = camera->ViewMatrix();
    frame.projection = camera->ProjectionMatrix();
    frame.cameraPosition = ct.Position();
    frame.clearColor = camera->BackgroundColor();
    // A negative determinant means the view matrix itself mirrors, which flips the winding of what
    // is drawn.
    FrameBuilder builder(frame, ct.Position(), ct.Right(), ct.Up(), ct.Forward(), camera->Orthographic(),
                         render_detail::Determinant3(frame.view) < 0);
    const std::size_t count = m_renderers.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Renderer* r = m_renderers[i].Get(); r && r->IsActiveAndEnabled()) r->Collect(builder);
}

// Ten opaque draws of one sub-mesh, two more of it mirrored and three blended ones count as 1 + 1
// + 3 = 5.
int RenderWorld::CountMeshBatches(const RenderFrame& frame)
{
    struct Key
    {
        const Mesh* mesh;
        std::uint32_t subMesh;
        bool mirrored;
        bool operator<(const Key& o) const
        {
            if (mesh != o.mesh) return mesh < o.mesh;
            if (subMesh != o.subMesh) return subMesh < o.subMesh;
            return mirrored < o.mirrored;
        }
        bool operator==(const Key& o) const
        {
            return mesh == o.mesh && subMesh == o.subMesh && mirrored == o.mirrored;
        }
    };
    std::vector<Key> keys;
    int blended = 0;
    for (const RenderFrame::MeshDraw& d : frame.meshes)
    {
        // Draws the backend skips (no mesh, an empty index run) cost nothing.
        if (!d.mesh || d.subMesh >= d.mesh->SubMeshes().size() ||
            d.mesh->SubMeshes()[d.subMesh].indexCount == 0)
            continue;
        // Blended draws are counted singly; an alpha just under 1 still passes as opaque.
        if (d.baseColor.a < 0.999f)
            ++blended;
        else
            keys.push_back({d.mesh, d.subMesh, d.mirrored});
    }
    // std::unique merges only neighbours, so equal keys must first be sorted together.
    std::sort(keys.begin(), keys.end());
    return static_cast<int>(std::unique(keys.begin(), keys.end()) - keys.begin()) + blended;
}

RenderWorld::FrameStats RenderWorld::LastFrameStats() const
{
    FrameStats s;
    // Counts every draw added, also those CountMeshBatches skips, so it can exceed the batches
    // even when nothing is shared.
    s.meshDraws = static_cast<int>(m_frame.meshes.size());
    s.meshBatches = CountMeshBatches(m_frame);
    s.drawCalls = Backend().LastDrawCalls();
    return s;
}

void RenderWorld::RenderNow()
{
    BuildFrame(m_frame, Screen::Width(), Screen::Height());
    Backend().Render(m_frame);
}

void RenderWorld::OnStage(FrameStage stage, float dt)
{
    (void)dt;
    if (stage != FrameStage::Render) return;
    if (m_renderEnabled) RenderNow();
    // Done even when rendering is off, or the overlay would grow with each frame.
    m_overlay.Clear();
}

} // namespace engine
