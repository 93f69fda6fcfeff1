#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine
{
class Registry;
}

namespace game
{

class TrainController;

// Paired door leaves sliding apart along world X; closing them sends the train away.
class TrainDoorController : public engine::Component
{
public:
    std::vector<engine::Ref<engine::Transform>> LeftDoor;
    // Leaf i pairs with LeftDoor[i].
    std::vector<engine::Ref<engine::Transform>> RightDoor;
    float OpenTime = 0.5f;
    engine::Ref<TrainController> train;
    float xMoveAmount = 3;
    bool isOnRainMode = false;

    void Open();
    void Close();
    void QuickOpenDoor();

    // Leaves apart (opened and not closed since).
    bool IsOpen() const { return m_isOpen; }

    static void Register(engine::Registry& r);

private:
    void SlideLeaves(std::size_t i, float leftDelta, float rightDelta);

    bool m_isOpen = false;
};

} // namespace game
