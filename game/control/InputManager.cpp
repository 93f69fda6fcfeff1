/*
 * Samples the pointer once per update and calls the handlers directly, with isMouseDown carrying a
 * press over to later frames. Within a frame, a press or release is reported before any drag.
 */
#include "game/control/InputManager.h"

#include <cmath>

#include "engine/data/Registry.h"
#include "engine/input/Pointer.h"

namespace game
{

namespace
{
constexpr float k_DragThreshold = 0.1f;
}

void InputManager::OnUpdate()
{
    const engine::Vector2 p = engine::Pointer::Position();
    ReadPointer(engine::Pointer::GetPressDown(), engine::Pointer::GetPressUp(), {p.x, p.y, 0});
}

void InputManager::ReadPointer(bool pressedThisFrame, bool releasedThisFrame, const engine::Vector3& position)
{
    if (pressedThisFrame)
    {
        isMouseDown = true;
        // Makes the delta below zero in the press frame, so a press alone never counts as a drag.
        lastMousePos = position;
        OnMouseDown.Invoke();
    }
    else if (releasedThisFrame)
    {
        deltaPos = position - lastMousePos;
        OnMouseUp.Invoke();
        isMouseDown = false;
    }
    // A release frame stops here, so its last movement is left in deltaPos but raises no drag.
    if (!isMouseDown) return;
    deltaPos = position - lastMousePos;
    // Moves on even when the step is too small to report, so steps of 0.05 pixels never add up to
    // a drag.
    lastMousePos = position;
    if (Moved(deltaPos)) OnDrag.Invoke();
}

bool InputManager::Moved(const engine::Vector3& delta)
{
    return std::fabs(delta.x) > k_DragThreshold || std::fabs(delta.y) > k_DragThreshold;
}

void InputManager::Register(engine::Registry& r)
{
    r.Component<InputManager>("InputManager");
}

} // namespace game
