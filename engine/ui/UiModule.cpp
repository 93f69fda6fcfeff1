/*
 * Runs the UI each frame: it collects the active canvases, lays out their rectangles into one flat
 * element list, feeds the pointer to controls and paints the graphics. Each canvas owns a
 * contiguous range of that list, with parents ahead of their children. Painting walks the list
 * forward and hit testing walks it backward, so what is drawn last is hit first. Layout runs in
 * the input stage before the pointer is handled, and again when the overlay is built.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPainter.h"

namespace engine
{
namespace
{

constexpr int k_MaxDepth = 64;

// Sibling indices from the root down to `t`; returns the depth (capped).
int SiblingPath(const Transform& t, std::array<int, k_MaxDepth>& out)
{
    // Parents can only be followed upward, so the chain is gathered from the object to the root
    // and then read in reverse. The depth cap keeps both arrays in bounds.
    std::array<const Transform*, k_MaxDepth> chain{};
    int n = 0;
    for (const Transform* p = &t; p && n < k_MaxDepth; p = p->Parent())
        chain[static_cast<std::size_t>(n++)] = p;
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = chain[static_cast<std::size_t>(n - 1 - i)]->SiblingIndex();
    return n;
}

const Transform* RootOf(const Transform& t)
{
    const Transform* r = &t;
    while (r->Parent())
        r = r->Parent();
    return r;
}

// -1 when `a` comes first in the hierarchy, 1 when `b` does, 0 when their roots differ or they are the same.
int CompareHierarchy(const Transform& a, const Transform& b)
{
    // Sibling indices are only comparable below a shared root.
    if (RootOf(a) != RootOf(b)) return 0;
    std::array<int, k_MaxDepth> pa{}, pb{};
    const int na = SiblingPath(a, pa);
    const int nb = SiblingPath(b, pb);
    for (int i = 0; i < std::min(na, nb); ++i)
        if (pa[static_cast<std::size_t>(i)] != pb[static_cast<std::size_t>(i)])
            return pa[static_cast<std::size_t>(i)] < pb[static_cast<std::size_t>(i)] ? -1 : 1;
    // One path is a prefix of the other here, so the shorter one is the ancestor and comes first:
    // {0, 2} precedes {0, 2, 1}.
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

Rect ScaleRect(const Rect& r, float s)
{
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// The projected bounding box of a world canvas rectangle; empty when a corner is behind the camera.
Rect ProjectRect(const Rect& r, const Canvas& canvas, const Camera* camera)
{
    if (!camera) return {};
    const Vector2 corners[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    Vector2 lo{0, 0}, hi{0, 0};
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 p = camera->WorldToScreenPoint(canvas.CanvasToTransformSpace(corners[i]));
        // A corner in front of the near plane has no usable projection, so the whole rectangle is
        // given up rather than partly bounded.
        if (p.z < camera->NearClipPlane()) return {};
        // The first corner seeds all four limits; otherwise the initial zeros would stretch the
        // box to the screen origin.
        if (i == 0 || p.x < lo.x) lo.x = p.x;
        if (i == 0 || p.y < lo.y) lo.y = p.y;
        if (i == 0 || p.x > hi.x) hi.x = p.x;
        if (i == 0 || p.y > hi.y) hi.y = p.y;
    }
    return Rect::FromMinMax(lo, hi);
}

template <class T> T* FirstEnabled(const SceneObject& o)
{
    // The cast also matches derived types, so asking for Selectable finds a Toggle or a Slider.
    // The first match in component order wins.
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled() && !t->IsDestroying()) return t;
    return nullptr;
}

} // namespace

UiModule::UiModule()
{
    // The pointer must be polled before this module reads it in the same input stage.
    Runtime::Current().Module<InputModule>();
    m_registered.reserve(16);
    m_canvases.reserve(16);
    m_elements.reserve(256);
}

UiModule::~UiModule()
{
    // The runtime may already be gone at this point, and an id of 0 means no callback was added.
    if (m_overlayId == 0 || !Runtime::HasCurrent()) return;
    // The id belongs to the world it was obtained from, so it is not used on another one.
    if (RenderWorld* world = Runtime::Current().FindModule<RenderWorld>(); world && world == m_overlayWorld)
        world->RemoveOverlayCallback(m_overlayId);
}

UiModule& UiModule::Current()
{
    return Runtime::Current().Module<UiModule>();
}

void UiModule::AddCanvas(Canvas& canvas)
{
    // Registering twice must not add a second entry, or the canvas would be laid out and painted
    // twice.
    for (const auto& r : m_registered)
        if (r.Get() == &canvas) return;
    m_registered.emplace_back(&canvas);
}

void UiModule::RemoveCanvas(Canvas& canvas)
{
    // Also sweeps out references whose canvas no longer exists. The remaining entries keep their
    // relative order, which CollectCanvases uses to break ties.
    std::erase_if(m_registered, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
}

void UiModule::OnStage(FrameStage stage, float dt)
{
    (void)dt;
    if (stage != FrameStage::Input) return;
    EnsureOverlayHook();
    // Must come before the pointer is handled: hit tests read the element list and screen
    // rectangles made here.
    Layout();
    HandlePointer();
}

void UiModule::EnsureOverlayHook()
{
    RenderWorld* world = Runtime::Current().FindModule<RenderWorld>();
    // The callback captures this module and is added once per render world; a different world gets
    // its own.
    if (!world || world == m_overlayWorld) return;
    m_overlayWorld = world;
    m_overlayId = world->AddOverlayCallback([this](OverlayBatch& overlay) { BuildDrawList(overlay); });
}

void UiModule::Layout()
{
    CollectCanvases();
    m_elements.clear();
    for (auto& entry : m_canvases)
        LayoutCanvas(entry);
    // Waits until all canvases are laid out, since a control may tint a graphic on another canvas.
    ApplyTints();
}

void UiModule::CollectCanvases()
{
    m_canvases.clear();
    std::uint32_t registration = 0;
    for (const auto& ref : m_registered)
    {
        Canvas* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && !c->IsDestroying())
            m_canvases.push_back({c, 0, 0, registration, c->IsScreenSpace()});
        // Skipped canvases are counted too, so the number is the position in the registered list.
        ++registration;
    }
    // World canvases first; screen canvases by sorting order, then hierarchy (registration breaks ties).
    std::sort(m_canvases.begin(), m_canvases.end(),
              [](const CanvasEntry& a, const CanvasEntry& b)
              {
                  // World canvases sort first and are therefore painted beneath the screen ones.
                  if (a.screen != b.screen) return !a.screen;
                  if (a.screen && a.canvas->SortingOrder() != b.canvas->SortingOrder())
                      return a.canvas->SortingOrder() < b.canvas->SortingOrder();
                  const int h = CompareHierarchy(a.canvas->GetTransform(), b.canvas->GetTransform());
                  if (h != 0) return h < 0;
                  return a.registration < b.registration;
              });
}

void UiModule::LayoutCanvas(CanvasEntry& entry)
{
    Canvas& canvas = *entry.canvas;
    const Rect root = canvas.RootRect();
    // The range is fixed by the list size before and after the walk, so nothing else may append
    // elements in between.
    entry.firstElement = static_cast<std::uint32_t>(m_elements.size());
    if (RectTransform* rt = canvas.GetComponent<RectTransform>())
    {
        // The canvas's own rectangle is the canvas: its Transform is left where it is.
        rt->m_canvasRect = root;
        rt->m_parentCanvasRect = root;
        AddElement(*rt);
    }
    LayoutChildren(canvas.GetTransform(), root, canvas);
    entry.elementCount = static_cast<std::uint32_t>(m_elements.size()) - entry.firstElement;
    SetScreenRects(entry);
}

void UiModule::LayoutChildren(const Transform& parent, const Rect& parentRect, const Canvas& canvas)
{
    const int count = parent.ChildCount();
    for (int i = 0; i < count; ++i)
    {
        Transform& t = *parent.GetChild(i);
        const SceneObject& o = t.GetObject();
        // Skipping an object here also skips everything below it.
        if (!o.ActiveInHierarchy() || o.IsDestroying()) continue;
        RectTransform* rt = t.GetComponent<RectTransform>();
        // A nested canvas lays out and draws on its own.
        const Canvas* nested = rt ? rt->CachedCanvas() : t.GetComponent<Canvas>();
        // Only an enabled nested canvas ends the walk; below a disabled one, the children are laid
        // out as part of this canvas.
        if (nested && nested->Enabled()) continue;
        // An object without a RectTransform is transparent to layout: its children get the
        // rectangle it was given.
        Rect inner = parentRect;
        if (rt)
        {
            rt->ApplyLayout(parentRect, canvas);
            // Added before its children are visited, which puts the parent beneath them when
            // painting and behind them when hit testing.
            AddElement(*rt);
            inner = rt->CanvasRect();
        }
        LayoutChildren(t, inner, canvas);
    }
}

void UiModule::AddElement(RectTransform& rect)
{
    Element e;
    e.rect.Reset(&rect);
    e.graphic.Reset(rect.CachedGraphic());
    e.selectable.Reset(rect.CachedSelectable());
    m_elements.push_back(e);
}

void UiModule::SetScreenRects(const CanvasEntry& entry)
{
    const Canvas& canvas = *entry.canvas;
    const float scale = canvas.ScaleFactor();
    // Screen canvases only need scaling, while world canvases are projected through the main
    // camera.
    const Camera* camera = entry.screen ? nullptr : Camera::Main();
    for (std::uint32_t i = entry.firstElement; i < entry.firstElement + entry.elementCount; ++i)
    {
        RectTransform& rt = *m_elements[i].rect.Get();
        rt.SetScreenRect(entry.screen ? ScaleRect(rt.CanvasRect(), scale)
                                      : ProjectRect(rt.CanvasRect(), canvas, camera));
    }
}

void UiModule::ApplyTints()
{
    // Tints are matched by graphic, because the target may sit on a different object from its
    // control. If several controls share a target, the last one in element order sets the tint.
    for (const Element& e : m_elements)
    {
        const Selectable* s = e.selectable.Get();
        const Graphic* target = s ? s->TargetGraphic() : nullptr;
        if (!target) continue;
        for (Element& g : m_elements)
            if (g.graphic.Get() == target)
            {
                g.tint = s->CurrentTint();
                break;
            }
    }
}

int UiModule::HitElement(Vector2 pixel) const
{
    // Goes from the topmost canvas and element down, so the first match is the one on top.
    for (auto c = m_canvases.rbegin(); c != m_canvases.rend(); ++c)
    {
        if (!c->screen) continue;
        // Tests the old value and then decrements, which keeps the unsigned index from wrapping
        // below zero: first 5 and count 3 visits 7, 6, 5.
        for (std::uint32_t i = c->firstElement + c->elementCount; i-- > c->firstElement;)
        {
            const Element& e = m_elements[i];
            const Graphic* g = e.graphic.Get();
            const RectTransform* rt = e.rect.Get();
            if (g && rt && g->RaycastTarget() && g->IsActiveAndEnabled() && rt->ScreenRect().Contains(pixel))
                return static_cast<int>(i);
        }
    }
    return -1;
}

Graphic* UiModule::HitTest(Vector2 pixel) const
{
    const int i = HitElement(pixel);
    return i < 0 ? nullptr : m_elements[static_cast<std::size_t>(i)].graphic.Get();
}

Selectable* UiModule::SelectableFor(const Graphic& g) const
{
    // Climbs from the graphic that was hit, so pressing a label inside a button reaches the
    // button.
    for (const Transform* t = &g.GetTransform(); t; t = t->Parent())
    {
        if (Selectable* s = FirstEnabled<Selectable>(t->GetObject())) return s;
        // The canvas object's own control has been checked by now; controls above the canvas are
        // not considered.
        if (t->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiModule::HandlePointer()
{
    InputModule& input = InputModule::Current();
    const Vector2 pos = input.Position();
    if (input.PressDown())
    {
        // A new press forgets the old target, even when it hits nothing.
        m_pressTarget.Reset();
        const int hit = HitElement(pos);
        if (hit >= 0)
        {
            // Claimed for whatever graphic was hit, so a plain panel without a control also takes
            // the press.
            input.Claim();
            Selectable* s = SelectableFor(*m_elements[static_cast<std::size_t>(hit)].graphic.Get());
            if (s && s->IsInteractable())
            {
                // Recorded before the callback, so later frames send drags and the release to this
                // control even when the pointer has left it.
                m_pressTarget.Reset(s);
                s->OnPointerDown(pos);
            }
        }
    }
    else if (Selectable* s = m_pressTarget.Get())
    {
        const RectTransform* rt = s->GetComponent<RectTransform>();
        const bool inside = rt && rt->ScreenRect().Contains(pos);
        // Checked on each frame because the control can be disabled in the middle of a press; it
        // then gets no further callbacks and the press is dropped.
        const bool usable = s->IsActiveAndEnabled() && s->IsInteractable();
        if (input.PressUp())
        {
            // Cleared before the callback, so the press is already over when handlers run.
            m_pressTarget.Reset();
            if (usable) s->OnPointerUp(pos, inside);
        }
        else if (input.Press() && usable)
            s->OnPointerDrag(pos, inside);
        else if (!usable)
            m_pressTarget.Reset();
    }
    m_claimed = input.Claimed();
}

std::vector<UiModule::ButtonInfo> UiModule::VisibleInteractables() const
{
    std::vector<ButtonInfo> out;
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Results follow element order, from the bottom canvas to the top one.
    for (const CanvasEntry& c : m_canvases)
    {
        if (!c.screen) continue;
        for (std::uint32_t i = c.firstElement; i < c.firstElement + c.elementCount; ++i)
        {
            Selectable* s = m_elements[i].selectable.Get();
            const RectTransform* rt = m_elements[i].rect.Get();
            if (!s || !rt || !s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
            if (!dynamic_cast<Button*>(s) && !dynamic_cast<Toggle*>(s) && !dynamic_cast<Slider*>(s)) continue;
            const Rect r = rt->ScreenRect();
            // The centre stands for the whole control: if it is off screen, the control is left
            // out even when an edge is visible.
            if (r.width <= 0 || r.height <= 0 || !screen.Contains(r.Center())) continue;
            // Covered unless the topmost target at its centre is its own object or a child of it.
            const Graphic* top = HitTest(r.Center());
            if (!top || !top->GetTransform().IsChildOf(s->GetTransform())) continue;
            std::string path = s->Name();
            // Names are put in front while climbing, giving a path from the root such as
            // "Menu/Panel/Play".
            for (const Transform* t = s->GetTransform().Parent(); t; t = t->Parent())
                path = t->GetObject().Name() + "/" + path;
            out.push_back({s, std::move(path), r});
        }
    }
    return out;
}

void UiModule::BuildDrawList(OverlayBatch& out)
{
    // Rectangles, states and tints may have changed since the input stage, so the list is rebuilt
    // before painting.
    Layout();
    for (const CanvasEntry& c : m_canvases)
    {
        UiPainter painter(out, *c.canvas);
        for (std::uint32_t i = c.firstElement; i < c.firstElement + c.elementCount; ++i)
        {
            const Element& e = m_elements[i];
            const Graphic* g = e.graphic.Get();
            // Layout keeps elements whose graphic is disabled, so they are filtered out here; this
            // is how a toggle's graphic disappears while off.
            if (g && g->IsActiveAndEnabled()) g->Paint(painter, e.tint);
        }
    }
}

} // namespace engine
