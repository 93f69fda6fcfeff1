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

// A glowing rock that lights up in its material's colour when hit and fades out again.
class RockLight : public engine::Component
{
public:
    // Intensity at which a fade counts as over.
    static constexpr float k_EndWindow = 0.05f;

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
    void WriteEmission(float intensity);
    engine::Routine TurnOnSlowly();
    bool Ready();

    bool m_warned = false;
};

} // namespace game
