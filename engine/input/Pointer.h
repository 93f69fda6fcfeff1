#pragma once
#include "engine/math/Vector2.h"

namespace engine
{

/// The primary pointer (mouse button or first touch) of the current runtime, as applied at the
/// start of the frame by its InputModule.
class Pointer
{
public:
    /// Pressed in this frame.
    static bool GetPressDown();
    /// Held in this frame.
    static bool GetPress();
    /// Released in this frame.
    static bool GetPressUp();
    /// Position in pixels, origin bottom-left, y up.
    static Vector2 Position();
};

} // namespace engine
