#pragma once

namespace engine
{

struct RenderFrame;

/// Draws frames built by the RenderWorld: OpenGL in a window or offscreen, or nothing at all.
class RenderBackend
{
public:
    /// Backends are not copied.
    RenderBackend() = default;
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    /// Draws `frame` into the current target (the window, or a bound offscreen target).
    virtual void Render(const RenderFrame& frame) = 0;
    /// Short name for logs ("null", "OpenGL").
    virtual const char* Name() const = 0;
    /// Draw calls issued for the last frame; -1 where the backend issues none.
    virtual int LastDrawCalls() const { return -1; }
};

} // namespace engine
