#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/trains/EmissionBlock.h"

namespace engine
{
class MeshRenderer;
class Registry;
} // namespace engine

namespace game
{

// A neon strip that flashes brightly for a moment whenever something hits it.
class NeonLight : public engine::Component
{
public:
    engine::Ref<engine::MeshRenderer> _renderer;
    EmissionBlock propertyBlock;
    engine::Color lightColor{1, 1, 1, 1};
    engine::WaitSeconds onTime{0.2f};

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void TurnLightOn(bool isOn);
    engine::Routine TurnOff();

    bool m_warned = false;
};

} // namespace game
