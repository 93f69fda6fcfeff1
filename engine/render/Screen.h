#pragma once
#include "engine/math/Rect.h"

namespace engine
{

/// Size of the window (or the headless frame) in pixels; set by the window layer, 540 x 960 until then.
class Screen
{
public:
    /// Portrait size used until the window layer sets one.
    static constexpr int k_DefaultWidth = 540;
    static constexpr int k_DefaultHeight = 960;

    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// Sets both sides (values below 1 read as 1).
    static void SetSize(int width, int height);
    /// Sets one side, keeping the other.
    static void SetWidth(int width) { SetSize(width, Height()); }
    static void SetHeight(int height) { SetSize(Width(), height); }
    /// Width / height.
    static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
    /// The part of the window clear of notches and system bars, in pixels (the whole window on desktop).
    static Rect SafeArea();
    /// Overrides the safe area until the next SetSize (tests, device stand-ins).
    static void SetSafeArea(const Rect& area);
};

} // namespace engine
