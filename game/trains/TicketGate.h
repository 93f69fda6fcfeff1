#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/trains/EmissionBlock.h"

namespace engine
{
class Collider;
class MeshRenderer;
class Registry;
} // namespace engine

namespace game
{

class ScoreEvent;

// A fare gate: a passenger body opens it for 0.8 s, lights its lamp and earns the gate's cash.
class TicketGate : public engine::Component
{
public:
    static constexpr std::string_view characterTag = "PeopleBody";

    // Material index 1 is the lamp.
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Transform> m_GateDoor;
    const engine::WaitSeconds gateOpenTime{0.8f};
    EmissionBlock materialProperty;
    engine::Ref<ScoreEvent> m_Event;
    int cashAmount = 1;
    engine::Color baseColor;

    void OnTriggerEnter(engine::Collider& other) override;
    void OpenGate();
    void EarnMoney();
    void TurnLightOn_Off(engine::Color color);
    engine::Routine Closegate();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace game
