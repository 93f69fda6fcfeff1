#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/passengers/ColorOverrideBlock.h"
#include "game/passengers/StateMachine.h"

namespace engine
{
class Animator;
class MeshRenderer;
class NavAgent;
class Registry;
class SceneObject;
class TrailRenderer;
class Transform;
} // namespace engine

namespace game
{

class AiPhysicController;
class CharacterSpeakManager;
class CharacterStateFactory;
class CollisionChecker;
class EmotionManager;
class Escalator;
class PoolObjectDef;
class WagonCollider;

// One passenger: the record the rest of the game reads and writes, and the context of its states.
class CharacterStateMachine : public StateMachine
{
public:
    CharacterStateMachine();
    ~CharacterStateMachine() override;

    // Placed in the scene itself: starts "Waiting".
    bool isPreSpawnedCharacter = false;
    // Drawn behind a flung passenger when the throw asks for it.
    engine::Ref<engine::TrailRenderer> trail;
    // The pool the passenger gives itself back to.
    engine::Ref<PoolObjectDef> AiObject;
    // Receives the per-object body colour.
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Color m_SelectColor;
    // Set by the spawner before Init.
    engine::Ref<Escalator> escalator;
    engine::Ref<EmotionManager> emotionFeedback;
    engine::Ref<CharacterSpeakManager> speakManager;
    engine::Ref<AiPhysicController> physicController;
    // The foot of the escalator, recorded by Init.
    engine::Vector3 stairLastPos;
    ColorOverrideBlock materialProperty;
    // Called when the ride down ends; cleared whenever the passenger is disabled.
    std::function<void()> onReceiveEndStairs;
    // Shown while the passenger notices a train.
    engine::Ref<engine::SceneObject> warningObject;
    std::unique_ptr<CharacterStateFactory> _states;
    engine::Vector3 m_AppliedForceDirection;
    float m_AppliedForceAmount = 0;
    engine::Color baseColor;
    // Running because it noticed a train.
    bool SeeTrain = false;
    CharacterBaseState* InitialState = nullptr;
    engine::Ref<WagonCollider> enteredWagon;

    engine::Animator* Animator() const;
    engine::NavAgent* Agent() const;
    void SetAgent(engine::NavAgent* value);
    bool IsGrabbed() const { return isGrabbed; }
    void SetIsGrabbed(bool value);
    bool IsInWagon() const { return isInWagon; }
    void SetIsInWagon(bool value) { isInWagon = value; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    // Drives the agent: a new value enables it and makes it the destination.
    void SetTargetPosition(const engine::Vector3& value);
    bool IsThrown() const { return isThrown; }
    void SetIsThrown(bool value) { isThrown = value; }
    float RunSpeed() const { return runspeed; }
    float WalkSpeed() const { return walkspeed; }
    engine::Vector3 InTrainPosition() const { return inTrainPosition; }
    void SetInTrainPosition(const engine::Vector3& value) { inTrainPosition = value; }
    bool IsTriggeredWithTrain() const { return isTriggeredWithTrain; }
    void SetIsTriggeredWithTrain(bool value) { isTriggeredWithTrain = value; }

    void Init(CharacterBaseState* _Initstate);
    void SetInitialState(CharacterBaseState* _Initstate);
    virtual void InitMachine();

    void OnSelectCharacter(engine::Transform* _parent);
    void OnReleaseCharacter();
    void Thrown(const engine::Vector3& forceDirection, float forceAmount, bool hasTrail);
    void OnEnterToWagon(WagonCollider* wagon);
    void AddCharacterToWagonList();
    void DeactiveAndReturnToParent();
    void ResetData();
    void ReturnCharacterToNormal();
    void StopAgent(bool _isStopped);
    void SetCharacterGrabbable(bool CanGrabe);
    void SetActiveTrail(bool isActive);
    void SetWonderActive(bool active);
    bool CharacterIsStoppedPhysicalMoving() const;
    // States are not components: their routines run on the passenger and stop with it.
    engine::RoutineId StartCustomCoroutine(engine::Routine enumerator);
    void StopCustomCoroutine(engine::RoutineId enumerator);
    engine::Vector3 GetRandomPosition() const;
    engine::Vector3 GetTrainPosition() const;

    static void Register(engine::Registry& r);

protected:
    CharacterBaseState* GetInitialStat() override;
    void UpdateStates() override;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void ChangeFromRagdollToAnimation();
    void ChangeColor(const engine::Color& color);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<CollisionChecker> contactSensor;
    bool isGrabbed = false;
    bool isInWagon = false;
    engine::Vector3 targetPosition;
    bool isThrown = false;
    float runspeed = 10;
    float walkspeed = 5;
    engine::Vector3 inTrainPosition;
    bool isTriggeredWithTrain = false;
};

} // namespace game
