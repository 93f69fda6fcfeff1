/*
 * Answers the bot's questions from live game state and keeps none of its own. Choosing passengers
 * runs through three filters in turn: grabbable state, platform bounds, then projection to a pixel
 * through the main camera. The throw-area test goes the other way, from a pixel along a ray into
 * the physics scene. A missing manager, train, wagon or camera comes back as null or false.
 */
#include "game/autoplay/BotView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/control/GameController.h"
#include "game/level/GameManager.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/WagonCollider.h"

namespace game
{

namespace
{
constexpr int k_GrabbableLayer = 6;
// A bit mask, not an index: 2 is 1 << 1 and selects layer 1, while the grabbable layer above is
// compared as a plain layer number.
constexpr int k_ThrowAreaMask = 2;
constexpr float k_RayLength = 200;
// The platform region every station shares.
constexpr float k_PlatformMinX = -16, k_PlatformMaxX = 16, k_PlatformMinZ = 24, k_PlatformMaxZ = 50;
// Passengers are aimed at their middle, not their feet.
constexpr float k_BodyHeight = 1.05f;
constexpr float k_ScreenMargin = 16;
} // namespace

const TrainController* BotView::OpenTrain()
{
    const GameManager* gm = GameManager::Instance();
    const TrainController* train = gm ? gm->OnStationTrain() : nullptr;
    if (!train || !train->trainDoor || !train->trainDoor->IsOpen()) return nullptr;
    return train;
}

bool BotView::IsGrabbable(const CharacterStateMachine& people)
{
    return people.GetObject().ActiveInHierarchy() && people.GetObject().Layer() == k_GrabbableLayer &&
           !people.IsGrabbed();
}

void BotView::GrabbablePassengers(const std::vector<CharacterStateMachine*>& all,
                                  std::vector<CharacterStateMachine*>& out)
{
    // `out` must not be the same vector as `all`, or this would empty the input before the loop.
    out.clear();
    engine::Vector2 pixel;
    for (CharacterStateMachine* people : all)
    {
        if (!IsGrabbable(*people)) continue;
        const engine::Vector3 p = people->GetTransform().Position();
        // The platform test takes the passenger's own position, the screen test a point 1.05
        // higher, which is where the sweep sends the pointer.
        if (!OnPlatform(p, 0) || !ToScreen(p + engine::Vector3{0, k_BodyHeight, 0}, pixel)) continue;
        out.push_back(people);
    }
}

const WagonCollider* BotView::NearestWagon(const TrainController& train, float x)
{
    const WagonCollider* best = nullptr;
    float bestDistance = 0;
    for (const auto& wagon : train.wagons)
    {
        if (!wagon) continue;
        const float d = std::fabs(wagon->GetTransform().Position().x - x);
        // The first live wagon is taken whatever its distance; after that only a strictly nearer
        // one replaces it, so on a tie the earlier wagon stays.
        if (!best || d < bestDistance)
        {
            best = wagon.Get();
            bestDistance = d;
        }
    }
    return best;
}

engine::Vector3 BotView::GroupCentre(const GameController& controller)
{
    engine::Vector3 sum;
    int count = 0;
    for (const auto& member : controller.CollectedObjects)
    {
        if (!member) continue;
        sum += member->GetTransform().Position();
        ++count;
    }
    // Members that are gone are left out of the count too: live ones at x 2 and 6 give 4, however
    // many others vanished.
    return count > 0 ? sum / static_cast<float>(count) : engine::Vector3::Zero();
}

bool BotView::ToScreen(const engine::Vector3& world, engine::Vector2& pixel)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    // Written even when the result is false, and the sweep uses such a pixel without testing the
    // result. Only a missing camera leaves it untouched.
    pixel = {s.x, s.y};
    // Depth is tested as well because a point behind the camera can still project to x and y
    // inside the screen. At a width of 1080, x passes from 16 to 1064 inclusive.
    return s.z > 0 && s.x >= k_ScreenMargin &&
           s.x <= static_cast<float>(engine::Screen::Width()) - k_ScreenMargin && s.y >= k_ScreenMargin &&
           s.y <= static_cast<float>(engine::Screen::Height()) - k_ScreenMargin;
}

bool BotView::OnThrowArea(const engine::Vector2& pixel)
{
    const engine::Camera* camera = engine::Camera::Main();
    engine::RaycastHit hit;
    return camera &&
           engine::Physics::Raycast(camera->ScreenPointToRay(pixel), k_RayLength, k_ThrowAreaMask, hit);
}

bool BotView::OnPlatform(const engine::Vector3& world, float margin)
{
    // Height is ignored. A margin of 0.5 narrows x to -15.5..15.5 and z to 24.5..49.5.
    return world.x >= k_PlatformMinX + margin && world.x <= k_PlatformMaxX - margin &&
           world.z >= k_PlatformMinZ + margin && world.z <= k_PlatformMaxZ - margin;
}

} // namespace game
