#pragma once
#include <memory>
#include <string>

namespace engine
{

/// An OpenGL 3.3 core context with no window and no display server, for headless screenshots and
/// tests. Tries, in order: EGL on Mesa's surfaceless platform, EGL on the first device, the default
/// EGL display; on each, a context current without a surface, else with a 1 x 1 pbuffer. Draw into
/// an OffscreenTarget while it is current.
class OffscreenContext
{
public:
    /// Nothing is made until Create; the destructor frees what was.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context and makes it current; false with every attempt's failure in `error`.
    bool Create(std::string& error);
    /// True between a successful Create and Destroy.
    bool IsCreated() const;
    /// Makes this context current on the calling thread.
    bool MakeCurrent();
    /// Frees the context (and the display connection).
    void Destroy();
    /// How the context was made, e.g. "EGL surfaceless platform, no surface".
    const std::string& Method() const;

    /// The process-wide context screenshots use, made on first use (kept until the process
    /// ends); null with the reason in `error` when none can be made here.
    static OffscreenContext* Shared(std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
