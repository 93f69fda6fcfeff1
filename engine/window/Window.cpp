/*
 * Implements Window on SDL2 for desktop. Open starts SDL video, then makes the window, the GL
 * context and the backend in that order, and Close undoes them in reverse. Poll drains SDL's queue
 * into Impl::Handle, which updates the quit flag and Screen's size and reduces mouse and touch to
 * a single pointer gesture. Those pointer events leave through Emit, either to the callback or to
 * the current runtime's InputModule.
 */
#include "engine/window/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Screen.h"

namespace engine
{

struct Window::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool shouldClose = false;
    // At most one of mouseHeld and fingerHeld is true: each kind of press is accepted only while
    // the other is up, so two gestures never interleave.
    bool mouseHeld = false;
    bool fingerHeld = false;
    // Meaningful only while fingerHeld is true; it picks out the one finger whose moves and
    // release are forwarded.
    SDL_FingerID finger = 0;
    PointerCallback callback;
    std::unique_ptr<GlRenderBackend> backend;

    void Emit(PointerEvent::Type type, float x, float y);
    void EmitMouse(PointerEvent::Type type, int x, int y);
    void EmitFinger(PointerEvent::Type type, float nx, float ny);
    void UpdateScreenSize();
    void Handle(const SDL_Event& e);
};

void Window::Impl::Emit(PointerEvent::Type type, float x, float y)
{
    // A set callback takes the event exclusively. With neither a callback nor a current runtime
    // the event is dropped, not kept for later.
    const PointerEvent event{type, {x, y}, 0};
    if (callback)
    {
        callback(event);
        return;
    }
    if (Runtime::HasCurrent()) InputModule::Current().Inject(event);
}

void Window::Impl::EmitMouse(PointerEvent::Type type, int x, int y)
{
    // Mouse positions come in window points, so they are scaled by drawable size over window size.
    // With a 540 x 960 window and a 1080 x 1920 drawable, point (0, 0) becomes pixel (1, 1919).
    // The initial ones and the checks below keep the divisors above zero.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    // SDL counts points from the top-left; the centre of point (x, y) in pixels from the bottom-left.
    Emit(type, (static_cast<float>(x) + 0.5f) * sx,
         (static_cast<float>(wh) - (static_cast<float>(y) + 0.5f)) * sy);
}

void Window::Impl::EmitFinger(PointerEvent::Type type, float nx, float ny)
{
    // SDL gives finger positions as fractions of the window from the top-left, so no
    // point-to-pixel ratio is needed. With a drawable 1920 high, ny = 0.25 becomes y = 1440.
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    Emit(type, nx * static_cast<float>(dw), (1 - ny) * static_cast<float>(dh));
}

void Window::Impl::UpdateScreenSize()
{
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // An empty drawable leaves Screen at its last size, so code dividing by that size does not
    // meet a zero from here.
    if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
}

void Window::Impl::Handle(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_QUIT:
        shouldClose = true;
        break;
    case SDL_KEYDOWN:
        // Esc on desktop stands for the phone's back key.
        if (!e.key.repeat && Runtime::HasCurrent() &&
            (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
            InputModule::Current().QueueBack();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            shouldClose = true;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            UpdateScreenSize();
        break;
    // Touches also arrive as synthetic mouse events (SDL_TOUCH_MOUSEID): those are skipped, the
    // finger events below carry them.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !fingerHeld)
        {
            mouseHeld = true;
            EmitMouse(PointerEvent::Down, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        // A finger has no hover: moves count only while the button is held.
        if (mouseHeld && e.motion.which != SDL_TOUCH_MOUSEID)
            EmitMouse(PointerEvent::Move, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // Requiring mouseHeld means an Up is sent only after a Down from the same mouse gesture; a
        // release whose press was ignored stays silent.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseHeld)
        {
            mouseHeld = false;
            EmitMouse(PointerEvent::Up, e.button.x, e.button.y);
        }
        break;
    case SDL_FINGERDOWN:
        if (!fingerHeld && !mouseHeld)
        {
            fingerHeld = true;
            finger = e.tfinger.fingerId;
            EmitFinger(PointerEvent::Down, e.tfinger.x, e.tfinger.y);
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerHeld && e.tfinger.fingerId == finger)
            EmitFinger(PointerEvent::Move, e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERUP:
        // Lifting a finger other than the tracked one changes nothing. Once the tracked finger
        // lifts, fingers still down are not adopted; the next gesture needs a new SDL_FINGERDOWN.
        if (fingerHeld && e.tfinger.fingerId == finger)
        {
            fingerHeld = false;
            EmitFinger(PointerEvent::Up, e.tfinger.x, e.tfinger.y);
        }
        break;
    default:
        break;
    }
}

Window::Window() : m_impl(std::make_unique<Impl>()) {}

Window::~Window()
{
    Close();
}

bool Window::DisplayAvailable()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

bool Window::Open(const Options& options, std::string& error)
{
    // Opening again replaces the old window. This also leaves window and context null, which the
    // retry loop below relies on to tell success from failure.
    Close();
    Impl& s = *m_impl;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set straight after the successful init, so that Close on the failure paths below balances it
    // with exactly one SDL_QuitSubSystem.
    s.videoStarted = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // First try the requested samples, then once more without multisampling: samples = 4 tries 4,
    // then 1. A request of 1 or less stops after the first failure, since the second try would be
    // the same.
    for (int samples : {options.samples, 1})
    {
        // SDL reads GL attributes when the window is created, so they are set before
        // SDL_CreateWindow, and the window is made anew for each try.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (s.window) s.context = SDL_GL_CreateContext(s.window);
        if (s.context) break;
        // The message is taken before SDL_DestroyWindow, as later SDL calls may overwrite
        // SDL_GetError. It may be left over from a first try that the second one makes good, hence
        // the clear at the end of Open.
        error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
        if (s.window) SDL_DestroyWindow(s.window);
        s.window = nullptr;
        if (samples <= 1) break;
    }
    if (!s.context)
    {
        Close();
        return false;
    }
    // The context must be current before the backend's Initialize can issue GL calls.
    SDL_GL_MakeCurrent(s.window, s.context);
    // Vsync is a wish: some drivers (the offscreen one) cannot, and drawing works regardless.
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    s.backend = std::make_unique<GlRenderBackend>();
    std::string backendError;
    if (!s.backend->Initialize(backendError))
    {
        error = "the OpenGL renderer cannot start: " + backendError;
        Close();
        return false;
    }
    s.UpdateScreenSize();
    s.shouldClose = false;
    error.clear();
    return true;
}

void Window::Close()
{
    // Teardown order matters: the backend goes first, with its context current, so GL calls made
    // while it is destroyed still have a context. The context and then the window follow. Every
    // step is guarded and the handles are nulled, so Close can run after a partial Open, twice in
    // a row, or from the destructor.
    Impl& s = *m_impl;
    if (s.backend && s.context) SDL_GL_MakeCurrent(s.window, s.context);
    s.backend.reset();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    // A gesture in progress is forgotten without an Up event. The callback and shouldClose survive
    // Close; only a successful Open resets shouldClose.
    s.mouseHeld = s.fingerHeld = false;
    if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoStarted = false;
}

bool Window::IsOpen() const
{
    return m_impl->window != nullptr;
}

void Window::Poll()
{
    // The event queue belongs to SDL as a whole, not to this window, and it is left untouched
    // while the window is closed.
    if (!IsOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m_impl->Handle(e);
}

void Window::Present() noexcept
{
    if (IsOpen()) SDL_GL_SwapWindow(m_impl->window);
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
    // Stays 0 x 0 while no window is open; WindowSize does the same.
    Size size;
    if (IsOpen()) SDL_GL_GetDrawableSize(m_impl->window, &size.width, &size.height);
    return size;
}

Window::Size Window::WindowSize() const
{
    Size size;
    if (IsOpen()) SDL_GetWindowSize(m_impl->window, &size.width, &size.height);
    return size;
}

void Window::SetWindowSize(int width, int height)
{
    if (IsOpen()) SDL_SetWindowSize(m_impl->window, width, height);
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
    // SDL returns null while video is not initialised, and a std::string must not be built from a
    // null pointer.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

} // namespace engine
