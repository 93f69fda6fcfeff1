#pragma once
#include <string>

namespace engine
{

class Image;

/// Renders the current runtime's loaded scenes through Camera::Main() (with the overlay) at
/// width x height into `out`, rows from the top. Uses the RenderWorld's OpenGL backend when it
/// has one (a window), else a shared offscreen context; works with no display. False with a
/// reason in `error`.
bool RenderSceneToImage(int width, int height, Image& out, std::string& error);

/// As RenderSceneToImage, written to `path` as a PNG.
bool RenderSceneToPng(const std::string& path, int width, int height, std::string& error);

/// True when an offscreen OpenGL context can be made here; `why` says what failed otherwise.
bool OffscreenRenderingAvailable(std::string& why);

} // namespace engine
