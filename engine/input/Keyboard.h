#pragma once

namespace engine
{

/// Keys the game reads, as applied at the start of the frame by the current InputModule.
class Keyboard
{
public:
    /// True in the frame the back key (Esc, or Android's back) went down.
    static bool GetBackDown();
};

} // namespace engine
