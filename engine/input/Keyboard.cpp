/*
 * Answers back-key reads from the current InputModule and keeps no state.
 */
#include "engine/input/Keyboard.h"

#include "engine/input/InputModule.h"

namespace engine
{

bool Keyboard::GetBackDown()
{
    return InputModule::Current().BackDown();
}

} // namespace engine
