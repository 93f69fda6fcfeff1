#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine
{
class Registry;
}

namespace game
{

// One light of a chase along the platform edge: it switches its object off half a second after
// it was switched on.
class GroundLight : public engine::Component
{
public:
    static constexpr float k_OnSeconds = 0.5f;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;

private:
    engine::Routine Deactive();
};

} // namespace game
