#include "engine/render/OffscreenContext.h"

namespace engine
{

// The page's canvas is the only GL context a browser tab gets here: no offscreen screenshots.
struct OffscreenContext::Impl
{
    std::string method;
};

OffscreenContext::OffscreenContext() : m_impl(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::Create(std::string& error)
{
    error = "no offscreen OpenGL context in the browser (the page itself can be captured)";
    return false;
}

bool OffscreenContext::IsCreated() const
{
    return false;
}

bool OffscreenContext::MakeCurrent()
{
    return false;
}

void OffscreenContext::Destroy() {}

const std::string& OffscreenContext::Method() const
{
    return m_impl->method;
}

OffscreenContext* OffscreenContext::Shared(std::string& error)
{
    OffscreenContext probe;
    probe.Create(error);
    return nullptr;
}

} // namespace engine
