#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class ParticleBurst;
class Registry;
} // namespace engine

namespace game
{

class CharacterStateMachine;
class ScoreEvent;
class TrainController;
class TutorialEvent;

// A wagon's boarding trigger and the bookkeeping of who boarded through it; scores boarders in bursts.
class WagonCollider : public engine::Component
{
public:
    // Boarded through this wagon and not scored yet.
    std::vector<engine::Ref<CharacterStateMachine>> m_InWagonPeopleList;
    engine::Ref<TrainController> train;
    engine::Ref<engine::Transform> wagonpos;
    engine::Ref<engine::ParticleBurst> particle;
    bool isEffectPlaying = false;
    engine::Ref<ScoreEvent> m_ScoreEvent;
    // Unset outside the tutorial.
    engine::Ref<TutorialEvent> trainTutorialEvent;

    void AddPeopleToWagon(CharacterStateMachine* aICharacters);
    void PlayOnTrainJuicyEffect();
    engine::Routine PlayJuicyEffect();
    void OnPlayerEnteredTotrain();
    int PeopleCountInWagon() const;
    engine::Vector3 GetInWagonPeoplePosition() const;
    void EmptyWagon();

    void OnTriggerExit(engine::Collider& other) override;

    static void Register(engine::Registry& r);

private:
    // The tutorial's boarding counter; at three boarders the train is sent away.
    void CountTutorialBoarders(int count);
};

} // namespace game
