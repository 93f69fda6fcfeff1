#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{

class Canvas;
class Graphic;
class OverlayBatch;
class RectTransform;
class Selectable;
class Transform;

/// The UI of a runtime (a RuntimeModule made right after InputModule). At FrameStage::Input it lays
/// out every active canvas, hit-tests screen canvases top-down, claims a gesture that starts on a
/// raycast target (the game's Pointer then reads nothing until its release) and dispatches presses,
/// drags and clicks on unscaled time. It draws every canvas into the render overlay: world canvases
/// first, then screen canvases by sorting order, then hierarchy order.
class UiModule final : public RuntimeModule
{
public:
    /// An interactable control on screen, for tests and the autoplay bot.
    struct ButtonInfo
    {
        Selectable* selectable = nullptr; ///< valid this frame
        std::string path;                 ///< object names from the root, "Canvas/Menu/Play"
        Rect screenRect;                  ///< pixels
    };

    UiModule();
    ~UiModule() override;

    /// The current runtime's UI module.
    static UiModule& Current();

    /// Lays out every active canvas now (also done every frame at the input stage).
    void Layout();
    /// The topmost raycast-target graphic under `pixel` on the screen canvases, or null.
    Graphic* HitTest(Vector2 pixel) const;
    /// Active, enabled, interactable buttons, toggles and sliders of screen canvases whose rectangle
    /// is on screen and whose centre is not covered by another element drawn above.
    std::vector<ButtonInfo> VisibleInteractables() const;
    /// True while the current gesture belongs to the UI.
    bool PointerClaimed() const { return m_claimed; }
    /// Adds every canvas's drawing to `out` in drawing order (the render overlay callback does it).
    void BuildDrawList(OverlayBatch& out);

    /// Input stage: layout, hit test, claims and clicks. Render stage hooks the overlay up.
    void OnStage(FrameStage stage, float dt) override;

    /// Canvases list themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// One UI element of a canvas in drawing order (built by the layout pass).
    struct Element
    {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;       ///< active and enabled, or null
        Selectable* selectable = nullptr; ///< active and enabled, or null
        std::uint32_t canvasIndex = 0;    ///< into the sorted canvases
    };

private:
    struct CanvasEntry
    {
        Canvas* canvas = nullptr;
        std::uint32_t firstElement = 0;
        std::uint32_t elementCount = 0;
        std::uint32_t hierarchyOrder = 0;
    };

    void SortCanvases();
    void LayoutCanvas(CanvasEntry& entry, std::uint32_t index);
    void LayoutChildren(Transform& parent, const Rect& parentRect, const Canvas& canvas, std::uint32_t index);
    void ProjectWorldRects(const CanvasEntry& entry);
    void HandlePointer();
    void EnsureOverlayHook();
    /// Index into m_elements of the topmost raycast target under `pixel`, or -1.
    int HitElement(Vector2 pixel) const;
    Selectable* SelectableFor(const Graphic& g) const;

    std::vector<Ref<Canvas>> m_registered;
    std::vector<CanvasEntry> m_canvases;
    std::vector<Element> m_elements;
    Ref<Selectable> m_pressTarget;
    bool m_claimed = false;
    bool m_layoutDone = false;
    int m_overlayId = 0;
    void* m_overlayWorld = nullptr;
};

} // namespace engine
