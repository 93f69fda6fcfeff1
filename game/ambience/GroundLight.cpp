/*
 * Each enabling starts a routine that waits k_OnSeconds and then deactivates its own object, so
 * switching the object on again starts another flash.
 */
#include "game/ambience/GroundLight.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace game
{

void GroundLight::OnEnable()
{
    StartRoutine(Deactive());
}

engine::Routine GroundLight::Deactive()
{
    co_await engine::WaitSeconds{k_OnSeconds};
    GetObject().SetActive(false);
}

void GroundLight::Register(engine::Registry& r)
{
    r.Component<GroundLight>("GroundLight");
}

} // namespace game
