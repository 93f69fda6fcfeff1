#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "game/autoplay/BotView.h"
#include "game/control/GameController.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/trains/TrainController.h"
#include "game/trains/WagonCollider.h"

namespace game
{

namespace
{
constexpr float k_BodyHeight = 1.05f;
// Where on the platform the bot likes to start a pull: near the camera, where the thumb rests.
constexpr float k_PressZs[] = {34, 31, 28, 38};
// Only the direction of a pull counts, so it starts near the middle, well inside the screen.
constexpr float k_PressMaxX = 4;
constexpr float k_PlatformMargin = 0.5f;

float SqrDistance(const CharacterStateMachine* a, const CharacterStateMachine* b)
{
    return (a->GetTransform().Position() - b->GetTransform().Position()).SqrMagnitude();
}
} // namespace

void AutoplayBot::OnStage(engine::FrameStage stage, float dt)
{
    (void)dt;
    if (stage != engine::FrameStage::Update) return;
    GameController* controller = GameController::Instance();
    m_menus.Look();
    if (!controller)
    {
        // The scene went away under the bot: let go and start over in the next one; meanwhile
        // press whatever moves the game on (menus, the loading screen, panels).
        if (m_pressed) Send(engine::PointerEvent::Up, m_pointer);
        GoTo(Phase::Waiting);
        m_menus.Act();
        return;
    }
    const bool idle = controller->gameState == GameState::Collecting && controller->CollectedObjects.empty();
    // A screen over the game (the map, level complete) comes before any throw: a sweep or pull
    // under it would only press on that screen (a sweep starting where its button is would click
    // it unread), so let go and wait for the press.
    if (m_menus.Seeing())
    {
        GoTo(Phase::Waiting);
        // The release gets a frame of its own, so the game sees it before the press on the screen.
        if (m_pressed)
            Send(engine::PointerEvent::Up, m_pointer);
        else
            m_menus.Act(idle);
        return;
    }
    // Between throws a panel over the game (pause, tutorial) comes first.
    if (m_phase == Phase::Waiting && !m_pressed && m_menus.Act(idle)) return;
    ++m_phaseFrames;
    Step(*controller);
}

void AutoplayBot::Step(GameController& controller)
{
    switch (m_phase)
    {
    case Phase::Waiting:
        Wait(controller);
        break;
    case Phase::Sweeping:
        Sweep(controller);
        break;
    case Phase::Carrying:
        Carry(controller);
        break;
    case Phase::Lifted:
        Lifted(controller);
        break;
    case Phase::Pulling:
        Pull();
        break;
    case Phase::Settling:
        Settle();
        break;
    }
}

void AutoplayBot::GoTo(Phase phase)
{
    m_phase = phase;
    m_phaseFrames = 0;
}

void AutoplayBot::Send(engine::PointerEvent::Type type, const engine::Vector2& position)
{
    engine::InputModule::Current().Inject(type, position);
    m_pointer = position;
    if (type == engine::PointerEvent::Down) m_pressed = true;
    if (type == engine::PointerEvent::Up) m_pressed = false;
}

void AutoplayBot::MoveToward(const engine::Vector2& goal)
{
    const engine::Vector2 d = goal - m_pointer;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float step = std::min(length, settings.sweepSpeed);
    if (step <= 0.5f) return;
    Send(engine::PointerEvent::Move, m_pointer + d * (step / length));
}

// --- waiting for open doors, then sweeping ---

void AutoplayBot::Wait(const GameController& controller)
{
    // The game lifted a group after the bot had given up on it (the catch came late, or a screen
    // over the game sent the bot back here): throw that group, or nothing ever happens again.
    if (controller.gameState == GameState::Throwing && !controller.CollectedObjects.empty())
    {
        GoTo(Phase::Lifted);
        return;
    }
    if (!BotView::OpenTrain() || controller.gameState != GameState::Collecting ||
        !controller.CollectedObjects.empty())
        return;
    if (!PlanSweep()) return;
    engine::Vector2 start;
    BotView::ToScreen(m_targets.front()->GetTransform().Position() + engine::Vector3{0, k_BodyHeight, 0},
                      start);
    Send(engine::PointerEvent::Down, start);
    m_nextTarget = 0;
    GoTo(Phase::Sweeping);
}

bool AutoplayBot::PlanSweep()
{
    m_passengers.Active(m_active);
    std::vector<CharacterStateMachine*>& all = m_grabbable;
    BotView::GrabbablePassengers(m_active, all);
    if (all.empty()) return false;
    // Seed: the passenger with most others close by.
    const float r2 = settings.clusterRadius * settings.clusterRadius;
    CharacterStateMachine* seed = nullptr;
    int bestCount = -1;
    for (CharacterStateMachine* a : all)
    {
        const int count = static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const CharacterStateMachine* b) { return SqrDistance(a, b) <= r2; }));
        if (count > bestCount)
        {
            bestCount = count;
            seed = a;
        }
    }
    // Route: from the seed, always on to the nearest unvisited neighbour of the cluster.
    std::vector<CharacterStateMachine*>& cluster = m_cluster;
    cluster.clear();
    for (CharacterStateMachine* b : all)
        if (b != seed && SqrDistance(seed, b) <= r2) cluster.push_back(b);
    m_targets.assign(1, engine::Ref<CharacterStateMachine>(seed));
    const CharacterStateMachine* at = seed;
    while (!cluster.empty() && static_cast<int>(m_targets.size()) < settings.maxGroup)
    {
        auto nearest = std::min_element(cluster.begin(), cluster.end(),
                                        [at](const CharacterStateMachine* x, const CharacterStateMachine* y)
                                        { return SqrDistance(at, x) < SqrDistance(at, y); });
        at = *nearest;
        m_targets.emplace_back(*nearest);
        cluster.erase(nearest);
    }
    return true;
}

const CharacterStateMachine* AutoplayBot::NextTarget()
{
    while (m_nextTarget < m_targets.size())
    {
        const CharacterStateMachine* t = m_targets[m_nextTarget].Get();
        engine::Vector2 pixel;
        if (t && BotView::IsGrabbable(*t) && BotView::ToScreen(t->GetTransform().Position(), pixel)) return t;
        ++m_nextTarget;
    }
    return nullptr;
}

void AutoplayBot::Sweep(const GameController& controller)
{
    const CharacterStateMachine* target = NextTarget();
    const bool full = static_cast<int>(controller.CollectedObjects.size()) >= settings.maxGroup;
    if (!target || full || m_phaseFrames > settings.maxSweepFrames)
    {
        GoTo(Phase::Carrying);
        Carry(controller);
        return;
    }
    engine::Vector2 goal;
    BotView::ToScreen(target->GetTransform().Position() + engine::Vector3{0, k_BodyHeight, 0}, goal);
    const engine::Vector2 d = goal - m_pointer;
    // Over the target: the grab test ran on the way here; move on so the finger keeps moving.
    if (d.x * d.x + d.y * d.y <= 1)
    {
        ++m_nextTarget;
        Sweep(controller);
        return;
    }
    MoveToward(goal);
}

// --- carrying the group to the edge, in front of a wagon ---

void AutoplayBot::Carry(const GameController& controller)
{
    engine::Vector2 goal;
    if (m_phaseFrames > settings.maxCarryFrames || !CarryGoal(controller, goal) ||
        (goal - m_pointer).SqrMagnitude() <= 1)
    {
        Send(engine::PointerEvent::Up, m_pointer);
        GoTo(Phase::Lifted);
        return;
    }
    MoveToward(goal);
}

bool AutoplayBot::CarryGoal(const GameController& controller, engine::Vector2& pixel) const
{
    const TrainController* train = BotView::OpenTrain();
    if (!train || !controller.grabber || controller.CollectedObjects.empty()) return false;
    const engine::Vector3 centre = BotView::GroupCentre(controller);
    const engine::Vector3 goalCentre{AimPoint(*train, centre).x, 0, settings.carryZ};
    // The group hangs around the grabber: move the grabber by what the centre still has to go.
    const engine::Vector3 g = controller.grabber->Position();
    return BotView::ToScreen({g.x + goalCentre.x - centre.x, 0, g.z + goalCentre.z - centre.z}, pixel);
}

engine::Vector3 AutoplayBot::AimPoint(const TrainController& train, const engine::Vector3& centre) const
{
    const WagonCollider* wagon = BotView::NearestWagon(train, centre.x);
    if (!wagon) return train.GetTransform().Position();
    const engine::Vector3 w = wagon->GetTransform().Position();
    return {engine::Mathf::Clamp(centre.x, w.x - settings.wagonHalfWidth, w.x + settings.wagonHalfWidth), 0,
            w.z};
}

// --- aiming ---

void AutoplayBot::Lifted(const GameController& controller)
{
    if (m_phaseFrames < settings.liftFrames) return;
    if (controller.gameState != GameState::Throwing)
    {
        GoTo(Phase::Waiting); // nobody was caught
        return;
    }
    // Holds the group until a train opens its doors.
    if (!BotView::OpenTrain() || !PlanAim(controller)) return;
    Send(engine::PointerEvent::Down, m_pullFrom);
    GoTo(Phase::Pulling);
}

bool AutoplayBot::PlanAim(const GameController& controller)
{
    const engine::Vector3 centre = BotView::GroupCentre(controller);
    const engine::Vector3 aim = AimPoint(*BotView::OpenTrain(), centre);
    engine::Vector3 direction{aim.x - centre.x, 0, aim.z - centre.z};
    direction = direction.Normalized();
    if (direction == engine::Vector3::Zero()) direction = engine::Vector3::Forward();
    // The group flies from where the pull starts towards where it began: pull the other way.
    for (float z : k_PressZs)
    {
        const engine::Vector3 from{engine::Mathf::Clamp(centre.x, -k_PressMaxX, k_PressMaxX), 0, z};
        const engine::Vector3 to = from - direction * settings.pullLength;
        if (!BotView::OnPlatform(to, k_PlatformMargin)) continue;
        if (!BotView::ToScreen(from, m_pullFrom) || !BotView::ToScreen(to, m_pullTo)) continue;
        if (BotView::OnThrowArea(m_pullFrom)) return true;
    }
    return false;
}

void AutoplayBot::Pull()
{
    if (m_phaseFrames <= settings.pullFrames)
    {
        const float t = static_cast<float>(m_phaseFrames) / static_cast<float>(settings.pullFrames);
        Send(engine::PointerEvent::Move, m_pullFrom + (m_pullTo - m_pullFrom) * t);
        return;
    }
    Send(engine::PointerEvent::Up, m_pullTo);
    GoTo(Phase::Settling);
}

void AutoplayBot::Settle()
{
    if (m_phaseFrames >= settings.settleFrames) GoTo(Phase::Waiting);
}

} // namespace game
