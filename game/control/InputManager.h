#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Registry;
}

namespace game
{

// A callback without arguments; a field of this type is a list of them, run in registration order.
using InputController = engine::CallbackList<>;

// Turns the primary pointer into press, release and drag callbacks. Handlers read the pointer
// position themselves.
class InputManager : public engine::Component
{
public:
    InputController OnDrag;
    InputController OnMouseUp;
    InputController OnMouseDown;
    // Screen pixels, z = 0.
    engine::Vector3 deltaPos;
    engine::Vector3 lastMousePos;
    bool isMouseDown = false;

    // One frame of the pointer: pressed in this frame, released in this frame, its position.
    void ReadPointer(bool pressedThisFrame, bool releasedThisFrame, const engine::Vector3& position);

    static void Register(engine::Registry& r);

protected:
    void OnUpdate() override;

private:
    static bool Moved(const engine::Vector3& delta);
};

} // namespace game
