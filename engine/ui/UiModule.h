#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Color.h"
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

    /// Number of UI elements (objects with a RectTransform) laid out by the latest layout.
    std::size_t ElementCount() const { return m_elements.size(); }

private:
    // One UI element in drawing order, as the latest layout found it.
    struct Element
    {
        Ref<RectTransform> rect;
        Ref<Graphic> graphic;        // first enabled graphic on the object
        Ref<Selectable> selectable;  // first enabled selectable on the object
        Color tint = Color::White(); // state tint of a selectable targeting this graphic
    };
    struct CanvasEntry
    {
        Canvas* canvas = nullptr; // valid during one layout only
        std::uint32_t firstElement = 0;
        std::uint32_t elementCount = 0;
        std::uint32_t registration = 0;
        bool screen = true;
    };

    void CollectCanvases();
    void LayoutCanvas(CanvasEntry& entry);
    void LayoutChildren(const Transform& parent, const Rect& parentRect, const Canvas& canvas);
    void AddElement(RectTransform& rect);
    void SetScreenRects(const CanvasEntry& entry);
    void ApplyTints();
    void HandlePointer();
    void EnsureOverlayHook();
    // Index into m_elements of the topmost raycast target under `pixel` on screen canvases, or -1.
    int HitElement(Vector2 pixel) const;
    // The enabled selectable on the graphic's object or its nearest ancestor below the canvas.
    Selectable* SelectableFor(const Graphic& g) const;

    std::vector<Ref<Canvas>> m_registered;
    std::vector<CanvasEntry> m_canvases;
    std::vector<Element> m_elements;
    Ref<Selectable> m_pressTarget;
    bool m_claimed = false;
    int m_overlayId = 0;
    const void* m_overlayWorld = nullptr;
};

} // namespace engine
