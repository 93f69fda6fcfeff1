#include "engine/render/Screen.h"

#include <algorithm>

namespace engine
{
namespace
{

// One window per process, so the size is process-wide rather than per runtime.
int g_width = Screen::k_DefaultWidth;
int g_height = Screen::k_DefaultHeight;

} // namespace

int Screen::Width()
{
    return g_width;
}
int Screen::Height()
{
    return g_height;
}

void Screen::SetSize(int width, int height)
{
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

} // namespace engine
