#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine
{

/// One change of the primary pointer, in screen pixels (origin bottom-left, y up).
struct PointerEvent
{
    /// What happened: press, movement or release.
    enum Type : std::uint8_t
    {
        Down,
        Move,
        Up,
    };
    /// The kind of event.
    Type type = Move;
    /// Pointer position in pixels.
    Vector2 position;
    /// Frame the event belongs to: not applied before that frame (0 = the next input stage). The
    /// record hook reports the frame it was applied on, so feeding recorded events back replays them.
    std::int64_t frame = 0;
};

} // namespace engine
