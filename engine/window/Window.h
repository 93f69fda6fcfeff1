#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/PointerEvent.h"

namespace engine
{

class GlRenderBackend;

/// The game's window: an SDL window with an OpenGL 3.3 core context (vsync, high-DPI aware,
/// resizable, portrait 540 x 960 points by default) and an OpenGL backend drawing into it. Poll()
/// turns the left mouse button and the first touch into pointer events in drawable pixels (origin
/// bottom-left, y up) and keeps Screen's size equal to the drawable size.
class Window
{
public:
    /// How the window opens.
    struct Options
    {
        std::string title = "Metro Fling"; ///< window title
        int width = 540;                   ///< size in screen points
        int height = 960;                  ///< size in screen points
        bool resizable = true;             ///< the user may resize it
        bool vsync = true;                 ///< wait for the display's refresh when presenting
        /// Samples per pixel for smooth edges (1 = off; dropped if the driver refuses).
        int samples = 4;
        /// Opens without showing (tests).
        bool hidden = false;
    };
    /// Receives each pointer event; by default they go to the current runtime's InputModule.
    using PointerCallback = std::function<void(const PointerEvent& event)>;
    /// A size in pixels.
    struct Size
    {
        int width = 0;  ///< pixels across
        int height = 0; ///< pixels down
    };

    /// Nothing opens until Open; the destructor closes.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False where no window can be shown (a desktop without a display): the caller says so instead
    /// of letting the video library fall back to an invisible window.
    static bool DisplayAvailable();

    /// Opens the window, its context and its backend (and sets Screen's size); false with a reason.
    bool Open(const Options& options, std::string& error);
    bool Open(std::string& error) { return Open(Options{}, error); }
    /// Closes everything Open made.
    void Close();
    /// True between a successful Open and Close.
    bool IsOpen() const;

    /// Handles the pending events: quit, resize, pointer.
    void Poll();
    /// Shows what was drawn since the last call (swaps buffers; in a browser, waits for the next
    /// animation frame).
    void Present() noexcept;
    /// True once the user asked to quit (or SetShouldClose(true) was called).
    bool ShouldClose() const;
    void SetShouldClose(bool close);

    /// Drawable size in pixels (larger than the window's size on high-DPI screens).
    Size DrawableSize() const;
    /// Window size in screen points.
    Size WindowSize() const;
    /// Resizes the window (in points); Screen follows at the next Poll().
    void SetWindowSize(int width, int height);
    /// Replaces where pointer events go; null restores the InputModule default.
    void SetPointerCallback(PointerCallback callback);

    /// The OpenGL backend drawing into this window (valid while open); hand it to the RenderWorld.
    GlRenderBackend& Backend();
    /// Name of SDL's video driver in use ("x11", "wayland", "offscreen"...).
    std::string VideoDriver() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
