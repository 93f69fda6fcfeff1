#include "engine/input/Pointer.h"

#include "engine/input/InputModule.h"

namespace engine
{

bool Pointer::GetPressDown()
{
    return InputModule::Current().PressDown();
}
bool Pointer::GetPress()
{
    return InputModule::Current().Press();
}
bool Pointer::GetPressUp()
{
    return InputModule::Current().PressUp();
}
Vector2 Pointer::Position()
{
    return InputModule::Current().Position();
}

} // namespace engine
