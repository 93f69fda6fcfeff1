/*
 * Moves the door leaves by an offset from where they stand, so opening and closing must alternate
 * to bring them back to the same place. Open and Close slide them over OpenTime, while
 * QuickOpenDoor shifts them at once. m_isOpen ties the three together, and the end of a close
 * makes the train leave.
 */
#include "game/trains/TrainDoorController.h"

#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "game/trains/TrainController.h"

namespace game
{

namespace
{
engine::TweenHandle SlideX(engine::Transform& leaf, float delta, float duration)
{
    // The target is a fixed x worked out at the call: a leaf at 10 with delta -3 heads for 7, even
    // if the train moves meanwhile.
    return engine::Tween::MoveX(leaf, leaf.Position().x + delta, duration);
}

void ShiftX(engine::Transform& leaf, float delta)
{
    engine::Vector3 p = leaf.Position();
    p.x += delta;
    leaf.SetPosition(p);
}
} // namespace

void TrainDoorController::Open()
{
    for (std::size_t i = 0; i < LeftDoor.size() && i < RightDoor.size(); ++i)
        SlideLeaves(i, -xMoveAmount, xMoveAmount);
    m_isOpen = true;
}

void TrainDoorController::Close()
{
    // Doors already shut (or shutting) stay put: a second close would slide the leaves past each
    // other and send the train off twice.
    if (!m_isOpen || LeftDoor.empty() || RightDoor.empty()) return;
    m_isOpen = false;
    // Starts at 1 because pair 0 is closed below, where its right leaf carries the callback. One
    // carrier means one ExitFromStation per close, and only after the leaf has finished sliding.
    for (std::size_t i = 1; i < LeftDoor.size() && i < RightDoor.size(); ++i)
        SlideLeaves(i, xMoveAmount, -xMoveAmount);
    if (LeftDoor[0]) SlideX(*LeftDoor[0], xMoveAmount, OpenTime);
    if (!RightDoor[0]) return;
    SlideX(*RightDoor[0], -xMoveAmount, OpenTime)
        .OnComplete(
            [owner = engine::Ref<TrainDoorController>(this)]
            {
                if (owner && owner->train) owner->train->ExitFromStation();
            });
}

void TrainDoorController::QuickOpenDoor()
{
    // Leaves opened for a RainMode run stay apart for the next one; shifting them again would add
    // another xMoveAmount.
    if (isOnRainMode) return;
    for (auto& leaf : LeftDoor)
        if (leaf) ShiftX(*leaf, -xMoveAmount);
    for (auto& leaf : RightDoor)
        if (leaf) ShiftX(*leaf, xMoveAmount);
    isOnRainMode = true;
    m_isOpen = true;
}

void TrainDoorController::SlideLeaves(std::size_t i, float leftDelta, float rightDelta)
{
    if (LeftDoor[i]) SlideX(*LeftDoor[i], leftDelta, OpenTime);
    if (RightDoor[i]) SlideX(*RightDoor[i], rightDelta, OpenTime);
}

void TrainDoorController::Register(engine::Registry& r)
{
    r.Component<TrainDoorController>("TrainDoorController")
        .Field("LeftDoor", &TrainDoorController::LeftDoor)
        .Field("RightDoor", &TrainDoorController::RightDoor)
        .Field("OpenTime", &TrainDoorController::OpenTime)
        .Field("train", &TrainDoorController::train)
        .Field("xMoveAmount", &TrainDoorController::xMoveAmount);
}

} // namespace game
