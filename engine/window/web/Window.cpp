/*
 * Implements Window on a page's canvas with Emscripten and WebGL 2. Browser callbacks never call
 * the game directly: they convert positions to drawable pixels and store them in PageInput, and
 * Poll later delivers them to the callback or the current runtime's InputModule. FitCanvas keeps
 * the backing store and Screen's size in step with the page layout. Present yields to the browser
 * until the next animation frame, which is when such callbacks get to run.
 */
#include "engine/window/Window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Screen.h"

// The page's animation frame paces the loop: the game's loop waits here for the next one (the
// build's asyncify lets this C++ call wait on a JavaScript promise). The page hears of each frame: how long
// the game worked on it and the time since the last one.
// clang-format off
EM_ASYNC_JS(void, metro_wait_animation_frame, (), {
    var now = performance.now(), start = Module.metroFrameStart, previous = Module.metroFramePrevious;
    if (Module.onFrame)
        Module.onFrame(start === undefined ? 0 : now - start, start === undefined || previous === undefined ? 0 : start - previous);
    Module.metroFramePrevious = start;
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
    Module.metroFrameStart = performance.now();
});
// clang-format on

namespace engine
{
namespace
{
constexpr const char* k_Canvas = "#canvas";

// Browser events arrive between frames; Poll() hands them over in order.
struct PageInput
{
    // Mouse and touch exclude each other: a press of one kind is ignored while the other is held,
    // so pending holds one gesture at a time.
    bool mouseHeld = false;
    bool touchHeld = false;
    int touchId = 0;
    // A flag, not a count: several Escape presses between two polls become one back action.
    bool backQueued = false;
    std::vector<PointerEvent> pending;

    void Queue(PointerEvent::Type type, double cssX, double cssY);
    void Listen();
    void Unlisten();
};

// Keeps the canvas's backing store at its CSS size times the device pixel ratio.
void FitCanvas()
{
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(k_Canvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // For example, a canvas 540 CSS pixels wide at a ratio of 1.5 gets a backing store 810 pixels
    // wide.
    const int w = static_cast<int>(std::lround(cssW * ratio)),
              h = static_cast<int>(std::lround(cssH * ratio));
    // A canvas with no area, such as one the page hides, keeps its previous backing store and
    // Screen size.
    if (w <= 0 || h <= 0) return;
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(k_Canvas, &cw, &ch);
    // Setting a canvas's size clears its contents even if the value is the same, so it is set only
    // on a real change.
    if (cw != w || ch != h) emscripten_set_canvas_element_size(k_Canvas, w, h);
    Screen::SetSize(w, h);
}

} // namespace

struct Window::Impl
{
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool open = false;
    bool shouldClose = false;
    PageInput input;
    PointerCallback callback;
    std::unique_ptr<GlRenderBackend> backend;
};

void PageInput::Queue(PointerEvent::Type type, double cssX, double cssY)
{
    // Conversion happens when the event arrives, with the sizes of that moment. On a canvas 960
    // CSS pixels high with a backing store of 1920, cssY = 240 becomes y = (960 - 240) * 2 = 1440.
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(k_Canvas, &cssW, &cssH);
    int w = 1, h = 1;
    emscripten_get_canvas_element_size(k_Canvas, &w, &h);
    // CSS pixels from the top-left to drawable pixels from the bottom-left.
    const double sx = w / (cssW > 0 ? cssW : 1), sy = h / (cssH > 0 ? cssH : 1);
    pending.push_back({type, {static_cast<float>(cssX * sx), static_cast<float>((cssH - cssY) * sy)}, 0});
}

namespace
{

PageInput& Of(void* data)
{
    // The pointer is the one Listen registered as user data, so it must be a PageInput.
    return *static_cast<PageInput*>(data);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data)
{
    PageInput& s = Of(data);
    // Button 0 is the left one. Moves and releases count only after a press accepted here, so
    // hovering and releases of presses begun elsewhere on the page queue nothing.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !s.touchHeld && !s.mouseHeld)
    {
        s.mouseHeld = true;
        s.Queue(PointerEvent::Down, e->targetX, e->targetY);
    }
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && s.mouseHeld)
        s.Queue(PointerEvent::Move, e->targetX, e->targetY);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && s.mouseHeld)
    {
        s.mouseHeld = false;
        s.Queue(PointerEvent::Up, e->targetX, e->targetY);
    }
    return EM_TRUE;
}

// The first finger down is the pointer until it lifts; other fingers are ignored.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data)
{
    PageInput& s = Of(data);
    // The list can also hold fingers that did not change in this event, so isChanged filters them
    // out. The loop goes on after a match because one event may carry changes of several fingers.
    for (int i = 0; i < e->numTouches; ++i)
    {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // A second finger's start fails this test and falls to the identifier check below, which
        // skips it.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !s.touchHeld && !s.mouseHeld)
        {
            s.touchHeld = true;
            s.touchId = static_cast<int>(t.identifier);
            s.Queue(PointerEvent::Down, t.targetX, t.targetY);
        }
        else if (!s.touchHeld || static_cast<int>(t.identifier) != s.touchId)
            continue;
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            s.Queue(PointerEvent::Move, t.targetX, t.targetY);
        else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        {
            // A cancelled touch ends like a lifted one, with an Up, so the game is never left with
            // a pointer stuck down.
            s.touchHeld = false;
            s.Queue(PointerEvent::Up, t.targetX, t.targetY);
        }
    }
    return EM_TRUE; // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data)
{
    // Esc stands for the phone's back key, as on desktop.
    if (!e->repeat && std::string_view(e->key) == "Escape") Of(data).backQueued = true;
    // Returning false leaves the browser's own handling of the key in place, unlike the mouse and
    // touch handlers.
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*)
{
    FitCanvas();
    return EM_FALSE;
}

} // namespace

void PageInput::Listen()
{
    // The browser keeps this raw address until Unlisten. It stays valid because PageInput lives
    // inside the heap-allocated Impl, and Close assigns a fresh value into the same object instead
    // of replacing it.
    void* self = this;
    emscripten_set_mousedown_callback(k_Canvas, self, EM_TRUE, OnMouse);
    // Move and release are heard on the whole window, so a drag that leaves the canvas still gets
    // its Up. The press is heard on the canvas only.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(k_Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(k_Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(k_Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(k_Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnResize);
}

void PageInput::Unlisten()
{
    // A null callback removes the listener. The targets must mirror those in Listen: a handler
    // added there without a line here would outlive the window and keep a dangling pointer.
    emscripten_set_mousedown_callback(k_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(k_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(k_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(k_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(k_Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

Window::Window() : m_impl(std::make_unique<Impl>()) {}

Window::~Window()
{
    Close();
}

bool Window::DisplayAvailable()
{
    return true; // the page's canvas
}

bool Window::Open(const Options& options, std::string& error)
{
    Close();
    Impl& s = *m_impl;
    // Only samples is read from the options here; the page decides the rest. It becomes a yes or
    // no, so 4 and 8 ask for the same antialiasing.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = options.samples > 1 ? EM_TRUE : EM_FALSE;
    s.context = emscripten_webgl_create_context(k_Canvas, &attrs);
    // Valid handles are positive. The failed value is reported and then zeroed, so that a later
    // Close does not try to destroy it.
    if (s.context <= 0)
    {
        error =
            "cannot make a WebGL 2 context on the page's canvas (error " + std::to_string(s.context) + ")";
        s.context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(s.context);
    // Set before the backend starts, so the Close on the failure path below leaves the window
    // properly closed.
    s.open = true;
    FitCanvas();
    s.backend = std::make_unique<GlRenderBackend>();
    std::string backendError;
    if (!s.backend->Initialize(backendError))
    {
        error = "the WebGL renderer cannot start: " + backendError;
        Close();
        return false;
    }
    // Listening starts last, so a failed Open queues no input.
    s.input.Listen();
    s.shouldClose = false;
    error.clear();
    return true;
}

void Window::Close()
{
    // Listeners go first, since they write into input. The backend is destroyed before the context
    // it draws with. Resetting input drops undelivered events and any held press, so the next Open
    // starts with no gesture.
    Impl& s = *m_impl;
    if (s.open) s.input.Unlisten();
    s.backend.reset();
    if (s.context) emscripten_webgl_destroy_context(s.context);
    s.context = 0;
    s.open = false;
    s.input = PageInput{};
}

bool Window::IsOpen() const
{
    return m_impl->open;
}

void Window::Poll()
{
    if (!IsOpen()) return;
    Impl& s = *m_impl;
    // Checked on every poll as well as on resize events, because page layout can change the
    // canvas's size without the window resizing.
    FitCanvas();
    // The loop walks pending in place, so a callback must not close the window: Close replaces the
    // list.
    for (const PointerEvent& event : s.input.pending)
    {
        if (s.callback)
            s.callback(event);
        else if (Runtime::HasCurrent())
            InputModule::Current().Inject(event);
    }
    // Cleared even when nobody took the events, as is backQueued below, so stale input does not
    // reach a runtime created later.
    s.input.pending.clear();
    if (s.input.backQueued && Runtime::HasCurrent()) InputModule::Current().QueueBack();
    s.input.backQueued = false;
}

void Window::Present() noexcept
{
    // No buffer swap is needed: the browser shows the canvas once control returns to it. The wait
    // also paces the loop, so the vsync option has no effect here.
    if (IsOpen()) metro_wait_animation_frame();
}

bool Window::ShouldClose() const
{
    return m_impl->shouldClose;
}

void Window::SetShouldClose(bool close)
{
    m_impl->shouldClose = close;
}

Window::Size Window::DrawableSize() const
{
    Size size;
    if (IsOpen()) emscripten_get_canvas_element_size(k_Canvas, &size.width, &size.height);
    return size;
}

Window::Size Window::WindowSize() const
{
    Size size;
    double w = 0, h = 0;
    // If the query fails, the size stays 0 x 0, the same as for a closed window.
    if (IsOpen() && emscripten_get_element_css_size(k_Canvas, &w, &h) == EMSCRIPTEN_RESULT_SUCCESS)
        size = {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    return size;
}

void Window::SetWindowSize(int, int)
{
    // The page lays the canvas out; the game follows its size.
}

void Window::SetPointerCallback(PointerCallback callback)
{
    m_impl->callback = std::move(callback);
}

GlRenderBackend& Window::Backend()
{
    return *m_impl->backend;
}

std::string Window::VideoDriver() const
{
    return "webgl2";
}

} // namespace engine
