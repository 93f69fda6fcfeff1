#pragma once
#include <string>

namespace engine
{

class Image;

/// A framebuffer of a given size (colour RGBA8 + depth/stencil, optionally multisampled) in the
/// current OpenGL context, read back as an Image. Make, use and free it with that context current.
class OffscreenTarget
{
public:
    /// Nothing is made until Create; the destructor frees the buffers.
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Makes the buffers; `samples` above 1 smooths edges. False with a reason in `error`.
    bool Create(int width, int height, int samples, std::string& error);
    /// Draws go here until Unbind (which restores the framebuffer bound before).
    void Bind();
    void Unbind();
    /// The picture drawn (rows from the top, alpha forced opaque); false with a reason in `error`.
    bool ReadPixels(Image& out, std::string& error);
    /// Frees the buffers.
    void Release();

    /// Size in pixels and samples per pixel of the buffers.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Samples() const { return m_samples; }

private:
    unsigned m_drawFbo = 0, m_color = 0, m_depth = 0;
    unsigned m_resolveFbo = 0, m_resolveColor = 0;
    int m_previous = 0;
    int m_width = 0, m_height = 0, m_samples = 1;
};

} // namespace engine
