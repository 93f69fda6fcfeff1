/*
 * Makes an OpenGL 3.3 core context through EGL without a window. Create drops any earlier context,
 * then hands up to three displays to Impl::TryDisplay and stops at the first that works.
 * TryDisplay either stores the handles of a context it has made current, or undoes its steps and
 * adds the reason to the error text. MakeCurrent and Destroy work from those stored handles, whose
 * EGL_NO_ values mean that nothing is held.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstring>
#include <vector>

namespace engine
{

// Keeps the EGL types out of the header. A surfaceless context leaves `surface` at EGL_NO_SURFACE,
// so `context` is what tells whether creation succeeded.
struct OffscreenContext::Impl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    std::string method;

    bool TryDisplay(EGLDisplay d, const char* name, std::string& error);
    void Destroy();
};

namespace
{

bool HasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    // Extension names can be the start of longer ones, so a match counts only as a whole word: at
    // the list's start or after a space, and followed by a space or the end. A partial match moves
    // the search on by one character.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglError()
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
    return buf;
}

} // namespace

bool OffscreenContext::Impl::TryDisplay(EGLDisplay d, const char* name, std::string& error)
{
    // Appends rather than replaces, so that after the last display `error` lists the earlier
    // failures too, separated by "; ".
    const auto fail = [&](const std::string& what)
    {
        error += std::string(error.empty() ? "" : "; ") + name + ": " + what;
        return false;
    };
    if (d == EGL_NO_DISPLAY) return fail("no display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return fail("eglInitialize failed (" + EglError() + ")");
    // EGL starts out bound to OpenGL ES, so desktop OpenGL must be chosen before the context is
    // created.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        eglTerminate(d);
        return fail("desktop OpenGL is not offered (" + EglError() + ")");
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no configuration is not yet fatal: with EGL_KHR_no_config_context the context can be
    // made without one.
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    const char* ext = eglQueryString(d, EGL_EXTENSIONS);
    if (!config && !HasExtension(ext, "EGL_KHR_no_config_context"))
    {
        eglTerminate(d);
        return fail("no RGBA8 + depth configuration");
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    // EGL_NO_CONFIG_KHR gets here only when the check above has found its extension.
    EGLContext ctx = eglCreateContext(d, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT)
    {
        eglTerminate(d);
        return fail("no OpenGL 3.3 core context (" + EglError() + ")");
    }
    // All drawing goes to our own framebuffer objects, so no surface is needed where EGL allows it.
    if (HasExtension(ext, "EGL_KHR_surfaceless_context") &&
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
    {
        display = d;
        context = ctx;
        method = std::string("EGL ") + name + ", no surface";
        return true;
    }
    // A pbuffer needs a configuration, so a context made without one has no fallback. One pixel is
    // enough, as drawing goes to framebuffer objects.
    if (config)
    {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface s = eglCreatePbufferSurface(d, config, pbufferAttribs);
        if (s != EGL_NO_SURFACE && eglMakeCurrent(d, s, s, ctx))
        {
            display = d;
            context = ctx;
            surface = s;
            method = std::string("EGL ") + name + ", 1x1 pbuffer";
            return true;
        }
        if (s != EGL_NO_SURFACE) eglDestroySurface(d, s);
    }
    eglDestroyContext(d, ctx);
    eglTerminate(d);
    return fail("cannot make the context current (" + EglError() + ")");
}

void OffscreenContext::Impl::Destroy()
{
    if (display == EGL_NO_DISPLAY) return;
    // Released first because EGL keeps a context that is still current alive until it is let go.
    // The handles are reset at the end, which makes a second call return at once.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}

// The constructor and destructor are defined in the source file because unique_ptr needs the
// complete Impl to delete it.
OffscreenContext::OffscreenContext() : m_impl(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext()
{
    m_impl->Destroy();
}

bool OffscreenContext::Create(std::string& error)
{
    Destroy();
    error.clear();
    // Client extensions belong to no display and can be asked for before one is opened. The result
    // is null where EGL lacks them, which HasExtension treats as an empty list.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExt, "EGL_MESA_platform_surfaceless"))
    {
        if (m_impl->TryDisplay(
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                "surfaceless platform", error))
            return true;
    }
    else
        error = "surfaceless platform: not offered";

    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && HasExtension(clientExt, "EGL_EXT_platform_device"))
    {
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // Only the first device is tried. Without device support or devices, the code moves on and
        // adds nothing to `error`.
        if (queryDevices(8, devices, &count) && count > 0 &&
            m_impl->TryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr),
                               "device platform", error))
            return true;
    }
    return m_impl->TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), "default display", error);
}

bool OffscreenContext::IsCreated() const
{
    return m_impl->context != EGL_NO_CONTEXT;
}

bool OffscreenContext::MakeCurrent()
{
    if (!IsCreated()) return false;
    // The stored surface is EGL_NO_SURFACE for a surfaceless context, so the same call serves both
    // kinds.
    return eglMakeCurrent(m_impl->display, m_impl->surface, m_impl->surface, m_impl->context) == EGL_TRUE;
}

void OffscreenContext::Destroy()
{
    // Impl::Destroy leaves the method text alone, so it is cleared here.
    m_impl->Destroy();
    m_impl->method.clear();
}

const std::string& OffscreenContext::Method() const
{
    return m_impl->method;
}

OffscreenContext* OffscreenContext::Shared(std::string& error)
{
    // Never destroyed: tearing down the driver during static destruction is fragile, and the
    // process ending frees it anyway.
    static OffscreenContext* shared = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried)
    {
        // Set before the attempt, so a failure is remembered: later calls return null with the
        // same reason and do not try again. Only the call that creates the context makes it
        // current; later ones just return the pointer, and callers use MakeCurrent if another
        // context has taken over.
        tried = true;
        auto* ctx = new OffscreenContext();
        if (ctx->Create(failure))
            shared = ctx;
        else
            delete ctx;
    }
    if (!shared) error = "offscreen OpenGL is not available: " + failure;
    return shared;
}

} // namespace engine
