#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine
{

/// Draws frames with OpenGL 3.3 core into whatever framebuffer is bound: one lit program
/// (directional light, sky/ground ambient, emission) for meshes, drawn instanced per mesh and
/// sub-mesh; one unlit program for lines, trails and particles; one for the overlay. Make,
/// use and destroy it with its GL context current.
class GlRenderBackend final : public RenderBackend
{
public:
    /// Does nothing until Initialize; the destructor frees the GL objects.
    GlRenderBackend();
    ~GlRenderBackend() override;

    /// Compiles the programs in the current context; false with a reason in `error`.
    bool Initialize(std::string& error);
    /// True after a successful Initialize (until Release).
    bool IsInitialized() const;
    /// Frees the GL objects now (the destructor does it too).
    void Release();

    /// Clears to the frame's colour, then draws opaque meshes, blended meshes, effects and the overlay.
    void Render(const RenderFrame& frame) override;
    /// "OpenGL".
    const char* Name() const override { return "OpenGL"; }

    /// Draw calls issued for the last frame (instancing keeps it near the number of distinct meshes).
    int LastDrawCalls() const override;
    /// "OpenGL version | renderer" of the current context (empty before Initialize).
    const std::string& Description() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
