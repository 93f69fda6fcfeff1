/*
 * Draws the current RenderWorld once into an offscreen target and hands back the pixels, or writes
 * them as a PNG. The PNG call wraps the image call, which picks a backend, builds a frame for the
 * requested size, renders it between Bind and Unbind and then reads back. A backend has to be
 * chosen first, because creating the target needs a current OpenGL context.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"

namespace engine
{
namespace
{

constexpr int k_Samples = 4;

// The backend living in the shared offscreen context (never destroyed, like that context).
GlRenderBackend* OffscreenBackend(std::string& error)
{
    static GlRenderBackend* backend = nullptr;
    // Keeps the reason of a failed start. Once it is set, later calls report it again instead of
    // retrying.
    static std::string failure;
    OffscreenContext* ctx = OffscreenContext::Shared(error);
    if (!ctx) return nullptr;
    // Needed on every call, since another context may have become current and GL calls act on the
    // current one.
    if (!ctx->MakeCurrent())
    {
        error = "cannot make the offscreen context current";
        return nullptr;
    }
    if (!backend && failure.empty())
    {
        auto* b = new GlRenderBackend();
        if (b->Initialize(failure))
            backend = b;
        else
            delete b;
    }
    if (!backend) error = "the offscreen renderer cannot start: " + failure;
    return backend;
}

} // namespace

// The check really starts the shared backend, so a later render reuses it, and it leaves the
// offscreen context current.
bool OffscreenRenderingAvailable(std::string& why)
{
    return OffscreenBackend(why) != nullptr;
}

bool RenderSceneToImage(int width, int height, Image& out, std::string& error)
{
    if (width < 1 || height < 1)
    {
        error = "the picture size must be at least 1 x 1 (got " + std::to_string(width) + " x " +
                std::to_string(height) + ")";
        return false;
    }
    RenderWorld& world = RenderWorld::Current();
    // A window's backend draws in the window's context, which is current: no second context needed.
    auto* backend = dynamic_cast<GlRenderBackend*>(&world.Backend());
    // A world backend of another type, or one not yet initialized, falls back to the offscreen
    // one.
    if (!backend || !backend->IsInitialized()) backend = OffscreenBackend(error);
    if (!backend) return false;

    OffscreenTarget target;
    if (!target.Create(width, height, k_Samples, error)) return false;
    RenderFrame frame;
    world.BuildFrame(frame, width, height);
    target.Bind();
    backend->Render(frame);
    target.Unbind();
    return target.ReadPixels(out, error);
}

bool RenderSceneToPng(const std::string& path, int width, int height, std::string& error)
{
    Image image;
    if (!RenderSceneToImage(width, height, image, error))
    {
        error = path + ": " + error;
        return false;
    }
    return image.WritePng(path, error);
}

} // namespace engine
