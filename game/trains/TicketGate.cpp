/*
 * Opens a fare gate for each tagged body that enters its trigger. OnTriggerEnter hides the door,
 * brightens the lamp, starts the timed Closegate routine and raises the score event. Both lamp
 * states go through TurnLightOn_Off, which scales the base colour that OnStart read from the lamp
 * material.
 */
#include "game/trains/TicketGate.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/ScoreEvent.h"

namespace game
{

namespace
{
constexpr int k_LampMaterial = 1;
constexpr float k_Intensity = 20;
constexpr float k_OpenBrightness = 2;
} // namespace

void TicketGate::OnCreate()
{
    materialProperty = EmissionBlock{};
}

void TicketGate::OnStart()
{
    // Index 1 exists only when there are at least two materials; otherwise baseColor keeps its
    // default.
    if (_renderer && _renderer->SharedMaterials().size() > k_LampMaterial)
        if (auto* lamp = _renderer->SharedMaterials()[k_LampMaterial].Get()) baseColor = lamp->BaseColor();
    TurnLightOn_Off(baseColor * 0.0f);
}

void TicketGate::OnTriggerEnter(engine::Collider& other)
{
    if (!other.CompareTag(characterTag)) return;
    OpenGate();
    EarnMoney();
}

void TicketGate::OpenGate()
{
    // The door is not moved: its object is switched off, and Closegate switches it back on.
    if (m_GateDoor) m_GateDoor->GetObject().SetActive(false);
    TurnLightOn_Off(baseColor * k_OpenBrightness);
    StartRoutine(Closegate());
}

engine::Routine TicketGate::Closegate()
{
    co_await gateOpenTime;
    if (m_GateDoor) m_GateDoor->GetObject().SetActive(true);
    TurnLightOn_Off(baseColor * 0.0f);
}

void TicketGate::EarnMoney()
{
    if (!m_Event) return;
    // The event object carries the amount, so Count has to be written before Raise.
    m_Event->Count = cashAmount;
    m_Event->Raise();
}

// The two factors multiply: opening passes baseColor * 2, so 2 * 20 = 40 times the base colour is
// set, while closing passes 0 and stays 0.
void TicketGate::TurnLightOn_Off(engine::Color color)
{
    if (!_renderer) return;
    materialProperty.ReadFrom(*_renderer, k_LampMaterial);
    materialProperty.SetColor(color * k_Intensity);
    materialProperty.ApplyTo(*_renderer, k_LampMaterial);
}

void TicketGate::Register(engine::Registry& r)
{
    r.Component<TicketGate>("TicketGate")
        .Field("_renderer", &TicketGate::_renderer)
        .Field("m_GateDoor", &TicketGate::m_GateDoor)
        .Field("m_Event", &TicketGate::m_Event)
        .Field("cashAmount", &TicketGate::cashAmount);
}

} // namespace game
