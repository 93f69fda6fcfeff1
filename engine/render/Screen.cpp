#include "engine/render/Screen.h"

#include <algorithm>

namespace engine
{
namespace
{

// One window per process, so the size is process-wide rather than per runtime.
int g_width = Screen::k_DefaultWidth;
int g_height = Screen::k_DefaultHeight;
bool g_hasSafeArea = false;
Rect g_safeArea;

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
    g_hasSafeArea = false;
}

Rect Screen::SafeArea()
{
    if (g_hasSafeArea) return g_safeArea;
    return Rect{0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

void Screen::SetSafeArea(const Rect& area)
{
    g_safeArea = area;
    g_hasSafeArea = true;
}

} // namespace engine
