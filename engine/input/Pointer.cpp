/*
 * Forwards pointer reads to the current InputModule; the three press reads answer false while the
 * gesture is claimed.
 */
#include "engine/input/Pointer.h"

#include "engine/input/InputModule.h"

namespace engine
{

bool Pointer::GetPressDown()
{
    const InputModule& input = InputModule::Current();
    return !input.Claimed() && input.PressDown();
}
bool Pointer::GetPress()
{
    const InputModule& input = InputModule::Current();
    return !input.Claimed() && input.Press();
}
bool Pointer::GetPressUp()
{
    const InputModule& input = InputModule::Current();
    return !input.Claimed() && input.PressUp();
}
// Not masked by a claim, so the position stays readable throughout.
Vector2 Pointer::Position()
{
    return InputModule::Current().Position();
}

} // namespace engine
