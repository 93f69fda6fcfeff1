/*
 * Ties a passenger's states to its agent, animator, ragdoll, colour and sounds. Start-up has a
 * fixed order: OnCreate finds the components and builds the states, Init or the pre-spawned flag
 * chooses the first one, and OnStart enters it. Calls from outside, such as a throw or a wagon
 * contact, mostly record flags and data on the passenger instead of switching its state. The
 * position helpers at the end pick random walkable points on the platform or near the train.
 */
#include "game/passengers/CharacterStateMachine.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolObjectDef.h"
#include "game/level/GameManager.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/CharacterBaseState.h"
#include "game/passengers/CharacterSpeakManager.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CollisionChecker.h"
#include "game/passengers/EmotionManager.h"
#include "game/passengers/Escalator.h"
#include "game/trains/TrainController.h"
#include "game/trains/WagonCollider.h"

namespace game
{

namespace
{
// The touch ray is cast against layer 6 only.
constexpr int k_GrabbableLayer = 6;
constexpr int k_NotGrabbableLayer = 0;
constexpr int k_WalkableAreaMask = 1;

// The platform is the same region in every station.
const engine::Vector3 k_PlatformCentre{0, 0, 37};
constexpr float k_PlatformSearchRadius = 13;
constexpr float k_PlatformMinX = -16, k_PlatformMaxX = 16;
// The z range is the centre 37 plus or minus the search radius 13; the x range is a little wider
// than the radius.
constexpr float k_PlatformMinZ = 24, k_PlatformMaxZ = 50;
constexpr float k_TrainSearchRadius = 20;
} // namespace

// Defaulted here, where CharacterStateFactory is complete, because _states has to be able to
// delete it.
CharacterStateMachine::CharacterStateMachine() = default;
CharacterStateMachine::~CharacterStateMachine() = default;

engine::Animator* CharacterStateMachine::Animator() const
{
    return animator.Get();
}

engine::NavAgent* CharacterStateMachine::Agent() const
{
    return agent.Get();
}

void CharacterStateMachine::SetAgent(engine::NavAgent* value)
{
    agent.Reset(value);
}

void CharacterStateMachine::SetTargetPosition(const engine::Vector3& value)
{
    // Setting the same target again does nothing at all: it neither restarts the path nor enables
    // a disabled agent.
    if (value == targetPosition) return;
    targetPosition = value;
    // The agent has to be enabled before it can take a destination.
    agent->SetEnabled(true);
    agent->SetDestination(value);
}

// --- machine ---

CharacterBaseState* CharacterStateMachine::GetInitialStat()
{
    return InitialState;
}

void CharacterStateMachine::UpdateStates()
{
    if (CharacterBaseState* current = CurrentState()) current->UpdateState();
}

void CharacterStateMachine::InitMachine()
{
    // Replacing the factory destroys the states of the old one, so pointers such as InitialState
    // must be chosen after this call.
    _states = std::make_unique<CharacterStateFactory>(*this);
}

// Records the state without entering it; OnStart does that. An escalator rider also needs its
// position and escalator set beforehand, since it is shifted and turned from where it stands.
void CharacterStateMachine::Init(CharacterBaseState* _Initstate)
{
    InitialState = _Initstate;
    if (_Initstate != _states->OnEscalator()) return;
    engine::Transform& t = GetTransform();
    // Shifts the rider by up to half a unit along world z, so riders from one spawn point do not
    // all stand on the same line.
    t.TranslateWorld({0, 0, engine::Random::Range(-0.5f, 0.5f)});
    t.SetEulerAngles(escalator->GetTransform().EulerAngles());
    stairLastPos = escalator->endPoint->Position();
}

void CharacterStateMachine::SetInitialState(CharacterBaseState* _Initstate)
{
    InitialState = _Initstate;
}

// --- life cycle ---

void CharacterStateMachine::OnCreate()
{
    const engine::MeshRenderer* body = GetComponentInChildren<engine::MeshRenderer>();
    const engine::Material* material = body->SharedMaterial();
    // The colour that release, reset and recovery go back to, read before any override is applied.
    baseColor = (material ? *material : engine::Material::Default()).BaseColor();
    // Its colour changes in play (mood, a flight): the room for it is made with the passenger.
    if (_renderer) _renderer->ReserveColorOverrides(1);
    emotionFeedback.Reset(GetComponent<EmotionManager>());
    speakManager.Reset(GetComponent<CharacterSpeakManager>());
    // A controller assigned in scene data wins over the lookup; one of the two must succeed, as it
    // is used unchecked below.
    if (!physicController) physicController.Reset(GetComponent<AiPhysicController>());
    contactSensor.Reset(GetComponentInChildren<CollisionChecker>());
    physicController->InitializePhysic();
    InitMachine();
    // Needs the states built just above. Other passengers get their first state through Init or
    // SetInitialState.
    if (isPreSpawnedCharacter) InitialState = _states->Waiting();
}

void CharacterStateMachine::OnStart()
{
    materialProperty = ColorOverrideBlock{};
    // Unlike BaseState::SwitchState, this makes the state current before entering it. If no
    // initial state was chosen, nothing is entered and UpdateStates does nothing.
    SetCurrentState(GetInitialStat());
    if (CharacterBaseState* current = CurrentState()) current->EnterState();
}

void CharacterStateMachine::OnDisable()
{
    onReceiveEndStairs = nullptr;
}

// --- operations other subsystems call ---

void CharacterStateMachine::OnSelectCharacter(engine::Transform* _parent)
{
    // Switched off before the passenger is attached to its new parent, so the agent does not steer
    // against it.
    agent->SetEnabled(false);
    SetIsGrabbed(true);
    GetTransform().SetParent(_parent, true);
    AudioManager::Instance()->PlayEffect(SoundID::Collect);
    StopAgent(true);
    ChangeColor(m_SelectColor);
}

// Leaves the agent disabled; ReturnCharacterToNormal or a new target position enables it again.
void CharacterStateMachine::OnReleaseCharacter()
{
    SetIsGrabbed(false);
    GetTransform().SetParent(nullptr, true);
    ChangeColor(baseColor);
}

void CharacterStateMachine::SetIsGrabbed(bool value)
{
    isGrabbed = value;
    // isGrabbed and the sensor's held flag must agree, so change the flag through this method
    // rather than directly.
    if (CollisionChecker* sensor = contactSensor.Get()) sensor->SetHeld(value);
}

// Only stores the fling and raises isThrown; no force is applied here.
void CharacterStateMachine::Thrown(const engine::Vector3& forceDirection, float forceAmount, bool hasTrail)
{
    m_AppliedForceDirection = forceDirection;
    m_AppliedForceAmount = forceAmount;
    isThrown = true;
    SetActiveTrail(hasTrail);
}

void CharacterStateMachine::OnEnterToWagon(WagonCollider* wagon)
{
    // The first wagon touched wins: later contacts are ignored while the flag is set.
    if (isTriggeredWithTrain) return;
    enteredWagon.Reset(wagon);
    // One unit above the wagon's anchor, taken at the moment of contact; it does not follow a
    // wagon that moves afterwards.
    inTrainPosition = wagon->wagonpos->Position() + engine::Vector3{0, 1, 0};
    isTriggeredWithTrain = true;
}

// Call only after OnEnterToWagon has set enteredWagon, which is used unchecked. As a child of the
// wagon's anchor the passenger then travels with it.
void CharacterStateMachine::AddCharacterToWagonList()
{
    enteredWagon->AddPeopleToWagon(this);
    GetTransform().SetParent(enteredWagon->wagonpos.Get(), true);
}

void CharacterStateMachine::DeactiveAndReturnToParent()
{
    AiObject->returnObject(&GetObject(), true);
}

// Lighter than ReturnCharacterToNormal: the agent, animator, trail, layer and the passenger's own
// position stay as they are.
void CharacterStateMachine::ResetData()
{
    physicController->ActiveRagdollPhysic(false);
    ChangeColor(baseColor);
}

void CharacterStateMachine::ReturnCharacterToNormal()
{
    // Runs first because it moves the passenger's object; the agent should be enabled only once
    // that position is final.
    ChangeFromRagdollToAnimation();
    agent->SetEnabled(true);
    SetActiveTrail(false);
    SetCharacterGrabbable(true);
    ChangeColor(baseColor);
}

void CharacterStateMachine::ChangeFromRagdollToAnimation()
{
    physicController->ActiveRagdollPhysic(false);
    GetTransform().SetPosition(physicController->forceTargetRigidBody->GetTransform().Position());
    animator->SetEnabled(true);
}

void CharacterStateMachine::StopAgent(bool _isStopped)
{
    // Off the nav mesh the request is dropped, not remembered, so it has to be repeated once the
    // agent is back on it.
    if (agent->IsOnNavMesh()) agent->SetIsStopped(_isStopped);
}

// Works through an override on this renderer, so the shared material and other passengers using it
// keep their colour.
void CharacterStateMachine::ChangeColor(const engine::Color& color)
{
    materialProperty.SetColor(engine::Material::k_BaseColor, color);
    materialProperty.ApplyTo(*_renderer);
}

void CharacterStateMachine::SetCharacterGrabbable(bool CanGrabe)
{
    // Moving the passenger off layer 6 hides it from the touch ray, which is what makes it
    // impossible to pick up.
    GetObject().SetLayer(CanGrabe ? k_GrabbableLayer : k_NotGrabbableLayer);
}

void CharacterStateMachine::SetActiveTrail(bool isActive)
{
    trail->SetEnabled(isActive);
}

void CharacterStateMachine::SetWonderActive(bool active)
{
    warningObject->SetActive(active);
}

bool CharacterStateMachine::CharacterIsStoppedPhysicalMoving() const
{
    return physicController->IsStopped();
}

engine::RoutineId CharacterStateMachine::StartCustomCoroutine(engine::Routine enumerator)
{
    // States are not components, so their routines run on the passenger; keep the returned id to
    // stop one early.
    return StartRoutine(std::move(enumerator));
}

void CharacterStateMachine::StopCustomCoroutine(engine::RoutineId enumerator)
{
    StopRoutine(enumerator);
}

// --- target positions ---

engine::Vector3 CharacterStateMachine::GetRandomPosition() const
{
    const engine::Vector3 probe =
        engine::Random::InsideUnitSphere() * k_PlatformSearchRadius + k_PlatformCentre;
    // Left at zero when no walkable point is found, which the test further down takes as a miss.
    engine::Vector3 result;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(probe, hit, k_PlatformSearchRadius, k_WalkableAreaMask))
    {
        result = hit.position;
        // A hit may lie a search radius away from a probe that is itself a radius from the centre:
        // z could reach 37 + 13 + 13 = 63 and is brought back to 50.
        result.x = engine::Mathf::Clamp(result.x, k_PlatformMinX, k_PlatformMaxX);
        result.z = engine::Mathf::Clamp(result.z, k_PlatformMinZ, k_PlatformMaxZ);
    }
    // A real hit cannot be mistaken for a miss, since clamping leaves its z at 24 or more. The
    // fallback uses whole-number x and z at a fixed height and does not consult the nav mesh.
    if (result == engine::Vector3::Zero())
        result = {static_cast<float>(engine::Random::Range(-5, 5)), -0.9f,
                  static_cast<float>(engine::Random::Range(24, 50))};
    return result;
}

engine::Vector3 CharacterStateMachine::GetTrainPosition() const
{
    // Needs a train at the station; the result is used unchecked.
    const engine::Vector3 train = GameManager::Instance()->OnStationTrain()->GetTransform().Position();
    const engine::Vector3 probe = engine::Random::InsideUnitSphere() * k_TrainSearchRadius + train;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(probe, hit, k_TrainSearchRadius, k_WalkableAreaMask))
        return hit.position;
    // A miss returns the zero vector with no fallback, unlike GetRandomPosition, so the caller has
    // to recognise it.
    return engine::Vector3::Zero();
}

void CharacterStateMachine::Register(engine::Registry& r)
{
    // physicController is not marked required because OnCreate looks it up on the object when
    // scene data leaves it out.
    r.Component<CharacterStateMachine>("CharacterStateMachine")
        .Base<StateMachine>()
        .Field("isPreSpawnedCharacter", &CharacterStateMachine::isPreSpawnedCharacter)
        .Field("trail", &CharacterStateMachine::trail)
        .Field("AiObject", &CharacterStateMachine::AiObject)
        .Field("_renderer", &CharacterStateMachine::_renderer).Required()
        .Field("animator", &CharacterStateMachine::animator).Required()
        .Field("m_SelectColor", &CharacterStateMachine::m_SelectColor)
        .Field("agent", &CharacterStateMachine::agent).Required()
        .Field("physicController", &CharacterStateMachine::physicController)
        .Field("runspeed", &CharacterStateMachine::runspeed)
        .Field("walkspeed", &CharacterStateMachine::walkspeed)
        .Field("warningObject", &CharacterStateMachine::warningObject);
}

} // namespace game
