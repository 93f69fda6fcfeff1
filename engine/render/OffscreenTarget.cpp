/*
 * Holds framebuffer objects to draw into and copies the result into an Image. Create allocates
 * colour and depth-stencil buffers and, when multisampling, a second plain framebuffer to resolve
 * into. Drawing goes between Bind and Unbind, and ReadPixels fetches the picture afterwards. The
 * OpenGL calls need the context that owns the objects to be current, also when the destructor
 * releases them. A name of 0 means that the object does not exist.
 */
#include "engine/render/OffscreenTarget.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/internal/Gl.h"

namespace engine
{

OffscreenTarget::~OffscreenTarget()
{
    Release();
}

bool OffscreenTarget::Create(int width, int height, int samples, std::string& error)
{
    // Comes before the size checks, so a failed Create leaves no target at all, not the previous
    // one.
    Release();
    if (width < 1 || height < 1)
    {
        error = "the target size must be at least 1 x 1";
        return false;
    }
    GLint maxSamples = 1, maxSize = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
    {
        error = "the target size exceeds the driver's limit of " + std::to_string(maxSize);
        return false;
    }
    m_width = width;
    m_height = height;
    // Asking for 0 gives 1, and asking for 16 where the driver allows 8 gives 8. The inner max
    // keeps the upper bound from falling below 1, which std::clamp does not allow.
    m_samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);

    glGenFramebuffers(1, &m_drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    // A count of 0 asks for ordinary single-sampled storage. Colour and depth must use the same
    // count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples > 1 ? m_samples : 0, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples > 1 ? m_samples : 0, GL_DEPTH24_STENCIL8,
                                     width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (ok && m_samples > 1)
    {
        // Multisampled pixels cannot be read directly: resolve into a plain buffer first.
        glGenFramebuffers(1, &m_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
        glGenRenderbuffers(1, &m_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Restored before the result is tested, so the caller's framebuffer is bound again on failure
    // too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok)
    {
        error = "the framebuffer is incomplete";
        Release();
        return false;
    }
    return true;
}

void OffscreenTarget::Bind()
{
    // There is one slot for the previous framebuffer, so Bind calls on one target must not nest: a
    // second would save the target's own framebuffer and Unbind would return to that.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
}

void OffscreenTarget::Unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
}

bool OffscreenTarget::ReadPixels(Image& out, std::string& error)
{
    if (!m_drawFbo)
    {
        error = "the target was not created";
        return false;
    }
    // Read and draw bindings are saved separately because the resolve below points them at
    // different framebuffers.
    GLint previousRead = 0, previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    GLuint source = m_drawFbo;
    if (m_resolveFbo)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        // Resolving needs source and destination rectangles of the same size. Only colour is
        // copied, as the resolve framebuffer has no depth buffer.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    out = Image(m_width, m_height);
    // Packs rows without padding, to match the image's pixel array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
    {
        error = "reading the pixels failed (OpenGL error " + std::to_string(e) + ")";
        return false;
    }
    // OpenGL's first row is the bottom one.
    out.FlipVertically();
    auto& px = out.Pixels();
    // Alpha is every fourth byte (3, 7, 11...). Setting it to 255 makes the image opaque whatever
    // blending left there.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return true;
}

void OffscreenTarget::Release()
{
    if (m_drawFbo) glDeleteFramebuffers(1, &m_drawFbo);
    if (m_resolveFbo) glDeleteFramebuffers(1, &m_resolveFbo);
    const GLuint buffers[] = {m_color, m_depth, m_resolveColor};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    // Zeroed names make a repeated Release do nothing and ReadPixels report that there is no
    // target.
    m_drawFbo = m_color = m_depth = m_resolveFbo = m_resolveColor = 0;
}

} // namespace engine
