#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/autoplay/MenuPilot.h"
#include "game/autoplay/PassengerList.h"

namespace game
{

class CharacterStateMachine;
class GameController;
class TrainController;

// How the bot plays; pixels are screen pixels, frames are rendered frames.
struct AutoplaySettings
{
    float sweepSpeed = 24;    // pointer travel per frame while sweeping
    int maxGroup = 10;        // passengers swept into one group at most
    float clusterRadius = 5;  // world units around the seed passenger
    int maxSweepFrames = 150; // a sweep ends after this long whatever it caught
    float carryZ = 47.5f;     // where the group is carried before the throw: short of the edge
    int maxCarryFrames = 90;  // a carry ends after this long wherever the group is
    int liftFrames = 3;       // frames between lifting the finger and aiming
    int pullFrames = 10;      // frames of pulling back
    float pullLength = 6;     // world units the finger's ground point travels back
    int settleFrames = 40;    // frames to watch a throw before the next sweep
    float wagonHalfWidth = 3; // how far off a wagon's centre the bot still aims
};

// Plays the game through the pointer only: it reads passengers, trains and the controller to
// decide, and acts by injecting pointer events for the next frame. Waits for open doors, sweeps a
// cluster of grabbable passengers, carries it to the platform edge in front of a wagon, lifts,
// presses on the throw area, pulls back away from the wagon and lets go. It draws no random
// numbers, so the game's sequence is the same with or without it.
class AutoplayBot final : public engine::RuntimeModule
{
public:
    enum class Phase
    {
        Waiting,
        Sweeping,
        Carrying,
        Lifted,
        Pulling,
        Settling,
    };

    AutoplaySettings settings;

    // Decides after the frame's per-frame steps; its events apply at the next input stage.
    void OnStage(engine::FrameStage stage, float dt) override;

private:
    void Step(GameController& controller);
    void Wait(const GameController& controller);
    void Sweep(const GameController& controller);
    void Carry(const GameController& controller);
    bool CarryGoal(const GameController& controller, engine::Vector2& pixel) const;
    // Where on the track the group should go: straight ahead when a wagon is in front of it,
    // else the closest point of the nearest wagon.
    engine::Vector3 AimPoint(const TrainController& train, const engine::Vector3& centre) const;
    void Lifted(const GameController& controller);
    void Pull();
    void Settle();

    bool PlanSweep();
    bool PlanAim(const GameController& controller);
    const CharacterStateMachine* NextTarget();
    void GoTo(Phase phase);
    void Send(engine::PointerEvent::Type type, const engine::Vector2& position);
    void MoveToward(const engine::Vector2& goal);

    PassengerList m_passengers;
    // Kept between frames so a look at the crowd allocates nothing (the passenger list is
    // made again only after a component came).
    std::vector<CharacterStateMachine*> m_active, m_grabbable, m_cluster;
    std::vector<engine::Ref<CharacterStateMachine>> m_targets;
    std::size_t m_nextTarget = 0;
    engine::Vector2 m_pointer;
    engine::Vector2 m_pullFrom;
    engine::Vector2 m_pullTo;
    bool m_pressed = false;
    int m_phaseFrames = 0;
    Phase m_phase = Phase::Waiting;
    MenuPilot m_menus;
};

} // namespace game
