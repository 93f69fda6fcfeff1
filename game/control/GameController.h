#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/control/GameState.h"

namespace engine
{
class Camera;
class Registry;
class Transform;
struct RaycastHit;
} // namespace engine

namespace game
{

class CharacterStateMachine;
class DragPowerDisplay;
class InputManager;

// The player's hand: sweep to gather passengers onto a spiral around the grabber, lift to get
// ready, press on the throw area and pull back to aim, release to fling the group.
class GameController : public engine::Component
{
public:
    // The live controller; the latest one created takes the slot.
    static GameController* Instance() { return s_Instance.Get(); }

    GameState gameState = GameState::Collecting;
    engine::Ref<InputManager> inputManager;
    engine::Ref<DragPowerDisplay> powerDisplay;
    // The group, in order of collection.
    std::vector<engine::Ref<CharacterStateMachine>> CollectedObjects;
    engine::Ref<engine::Transform> grabber;
    engine::Ref<CharacterStateMachine> selectedObject;
    // Set by a press that starts aiming; never cleared.
    bool canThrown = false;
    engine::Ref<engine::Camera> maincamera;
    // World point under the pointer at depth 10 from the camera.
    engine::Vector3 v3;
    // Fixed at construction, not scene data.
    int layermask = 64;
    int Throwlayermask = 2;
    int groundLayer = 256;
    engine::Vector3 forceDirectionToObject;
    float dragAmount = 0;
    // Screen pixels to pull strength.
    float dragAmountModifier = 0.01f;
    engine::Vector3 firstTouchPosition;
    engine::Vector3 firstpos;
    // Spiral spacing (world units) and angle step per member (radians).
    float DistanceFactor = 0;
    float Radius = 0;

    void onMouseDown();
    void onMouseUp();
    void OnDrag();
    void DetectObject();
    engine::Vector3 GetTouchrelatedPointOnGround(const engine::Vector3& touchPos) const;
    void ThrownCollectedObjects();
    void ReleaseCollectedObjects();
    void ResetData();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static engine::Vector3 PointerPosition();
    bool CastThroughPointer(int mask, engine::RaycastHit& hit) const;
    bool Contains(const CharacterStateMachine* people) const;
    engine::Vector3 SpiralPosition(int n) const;
    void StartAim();
    void DropGroup();
    void GetReadyToThrow();
    void Aim();
    void Throw();
    void MoveGrabberClamped();

    inline static engine::Ref<GameController> s_Instance;
};

} // namespace game
