/*
 * Runs a two-state machine on the InputManager callbacks. While Collecting, presses and drags add
 * the passengers under the pointer to CollectedObjects, and a release with a non-empty group
 * switches to Throwing. There a press on the throw area starts an aim, drags update its direction
 * and the release flings the group, while a press elsewhere drops it. Both ways out empty the
 * group through ResetData and return to Collecting. Separate layer masks decide what a ray can hit
 * when picking passengers, testing the throw area or finding the ground.
 */
#include "game/control/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/input/Pointer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/control/DragPowerDisplay.h"
#include "game/control/InputManager.h"
#include "game/control/ThrowTally.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
constexpr float k_RayLength = 200;
constexpr float k_AimDepth = 10;
constexpr float k_GrabberMinZ = 27, k_GrabberMaxZ = 60;
constexpr float k_ThrowForce = 1000;
constexpr float k_ThrowLift = 0.05f;
constexpr float k_MinDirectionLength = 0.00001f;
constexpr int k_TargetFrameRate = 60;
} // namespace

void GameController::OnCreate()
{
    s_Instance.Reset(this);
}

void GameController::OnStart()
{
    engine::Time::SetTargetFrameRate(k_TargetFrameRate);
    inputManager->OnMouseDown.Add(this, [this] { onMouseDown(); });
    inputManager->OnMouseUp.Add(this, [this] { onMouseUp(); });
    inputManager->OnDrag.Add(this, [this] { OnDrag(); });
    // Looked up once and kept; the pointer rays and the aim point all go through this camera.
    maincamera.Reset(engine::Camera::Main());
}

engine::Vector3 GameController::PointerPosition()
{
    const engine::Vector2 p = engine::Pointer::Position();
    return {p.x, p.y, 0};
}

bool GameController::CastThroughPointer(int mask, engine::RaycastHit& hit) const
{
    return engine::Physics::Raycast(maincamera->ScreenPointToRay(PointerPosition()), k_RayLength, mask, hit);
}

engine::Vector3 GameController::GetTouchrelatedPointOnGround(const engine::Vector3& touchPos) const
{
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(maincamera->ScreenPointToRay(touchPos), k_RayLength, groundLayer, hit))
        return hit.point;
    // Callers get the origin on a miss. During a drag the clamp in MoveGrabberClamped then puts
    // the grabber at (0, 0, 27).
    return engine::Vector3::Zero();
}

// --- input handlers ---

void GameController::onMouseDown()
{
    if (gameState == GameState::Collecting)
    {
        // The grabber moves first because DetectObject hands it to the passenger picked up by this
        // same press.
        grabber->SetPosition(GetTouchrelatedPointOnGround(PointerPosition()));
        DetectObject();
        return;
    }
    engine::RaycastHit hit;
    // After DropGroup the state is Collecting again, so dragging on with the same press gathers a
    // new group.
    if (CastThroughPointer(Throwlayermask, hit))
        StartAim();
    else
        DropGroup();
}

void GameController::OnDrag()
{
    if (gameState == GameState::Collecting)
    {
        DetectObject();
        MoveGrabberClamped();
        return;
    }
    // Throwing begins on a release and a drag needs a held press, so a drag that gets here follows
    // StartAim.
    if (canThrown) Aim();
}

void GameController::onMouseUp()
{
    // A press outside the throw area has already left this state, so a release seen here ends an
    // aim.
    if (gameState == GameState::Throwing)
    {
        Throw();
        return;
    }
    if (!CollectedObjects.empty()) GetReadyToThrow();
}

// --- collecting ---

void GameController::DetectObject()
{
    engine::RaycastHit hit;
    if (!CastThroughPointer(layermask, hit)) return;
    selectedObject.Reset(hit.object->GetComponent<CharacterStateMachine>());
    // A slow sweep hits the same passenger on many drags. Without this test it would take several
    // spiral slots and be thrown once per entry.
    if (Contains(selectedObject.Get())) return;
    CollectedObjects.emplace_back(selectedObject);
    // Counted after the insertion, so the first passenger gets n = 1 and sits one DistanceFactor
    // away from the centre.
    const int n = static_cast<int>(CollectedObjects.size());
    selectedObject->OnSelectCharacter(grabber.Get());
    selectedObject->GetTransform().SetLocalPosition(SpiralPosition(n));
}

bool GameController::Contains(const CharacterStateMachine* people) const
{
    return std::any_of(CollectedObjects.begin(), CollectedObjects.end(),
                       [people](const engine::Ref<CharacterStateMachine>& m) { return m.Get() == people; });
}

engine::Vector3 GameController::SpiralPosition(int n) const
{
    // The square root keeps the area per member about even as the group grows. With DistanceFactor
    // 0.5 and Radius 2, member 4 sits at distance 1 and angle 8 radians.
    const float r = DistanceFactor * std::sqrt(static_cast<float>(n));
    const float theta = Radius * static_cast<float>(n);
    return {r * std::cos(theta), 0, r * std::sin(theta)};
}

void GameController::MoveGrabberClamped()
{
    engine::Vector3 point = GetTouchrelatedPointOnGround(PointerPosition());
    point.z = engine::Mathf::Clamp(point.z, k_GrabberMinZ, k_GrabberMaxZ);
    grabber->SetPosition(point);
}

void GameController::GetReadyToThrow()
{
    powerDisplay->ShowDragRange(powerDisplay->CalculateCenterPosition(CollectedObjects));
    gameState = GameState::Throwing;
}

// --- throwing ---

void GameController::StartAim()
{
    canThrown = true;
    powerDisplay->SetDragEffectPositionAndSize(CollectedObjects);
    powerDisplay->EnableDragEffect();
    // One press leaves two anchors: the ground point gives the throw direction, the screen point
    // the pull strength.
    firstpos = GetTouchrelatedPointOnGround(PointerPosition());
    firstTouchPosition = PointerPosition();
}

// Runs in place of an aim, so there is no slowed time or visible line to undo, only the range
// marker.
void GameController::DropGroup()
{
    ReleaseCollectedObjects();
    gameState = GameState::Collecting;
    powerDisplay->HideDragRange();
}

void GameController::Aim()
{
    const engine::Vector3 pointer = PointerPosition();
    const engine::Vector3 point = GetTouchrelatedPointOnGround(pointer);
    v3 = maincamera->ScreenToWorldPoint({pointer.x, pointer.y, k_AimDepth});
    // With the default modifier of 0.01, 40 pixels give 0.4, and 100 or more give 1. The value
    // only colours the line: the throw uses the fixed k_ThrowForce however far the player pulls.
    dragAmount =
        engine::Mathf::Clamp((firstTouchPosition - pointer).Magnitude() * dragAmountModifier, 0.0f, 1.0f);
    powerDisplay->UpdateArrowSize(v3, dragAmount);
    firstpos.y = point.y;
    // Points from the current ground point back to the first one, so pulling back throws forward:
    // a press at z = 40 dragged to z = 30 with x unchanged gives (0, 0, 10) and the direction (0,
    // 0, 1).
    const engine::Vector3 pull{firstpos.x - point.x, 0, firstpos.z - point.z};
    const float length = pull.Magnitude();
    // A pull of almost no length has no usable direction, and dividing by it could yield NaN; zero
    // leaves just the lift.
    const engine::Vector3 direction = length > k_MinDirectionLength ? pull / length : engine::Vector3::Zero();
    powerDisplay->UpdateTrajectory(direction);
    // The lift is added after normalising, so the horizontal part keeps length 1 whatever the lift
    // is.
    forceDirectionToObject = {direction.x, k_ThrowLift, direction.z};
}

void GameController::Throw()
{
    // Ends the slow motion that EnableDragEffect began.
    engine::Time::SetTimeScale(1);
    ThrownCollectedObjects();
    gameState = GameState::Collecting;
    powerDisplay->DisableDragEffect();
}

void GameController::ThrownCollectedObjects()
{
    // Has to come before ResetData, which clears the very list the tally reads.
    ThrowTally::Current().RecordThrow(CollectedObjects);
    for (const auto& member : CollectedObjects)
        if (member) member->Thrown(forceDirectionToObject, k_ThrowForce, true);
    ResetData();
}

void GameController::ReleaseCollectedObjects()
{
    for (const auto& member : CollectedObjects)
        if (member) member->OnReleaseCharacter();
    ResetData();
}

void GameController::ResetData()
{
    dragAmount = 0;
    CollectedObjects.clear();
}

void GameController::Register(engine::Registry& r)
{
    r.Component<GameController>("GameController")
        .Field("gameState", &GameController::gameState)
        .Field("inputManager", &GameController::inputManager).Required()
        .Field("powerDisplay", &GameController::powerDisplay)
        .Field("grabber", &GameController::grabber).Required()
        .Field("forceDirectionToObject", &GameController::forceDirectionToObject)
        .Field("dragAmountModifier", &GameController::dragAmountModifier)
        .Field("DistanceFactor", &GameController::DistanceFactor)
        .Field("Radius", &GameController::Radius);
}

} // namespace game
