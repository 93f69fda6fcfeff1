/*
 * Registration of the ambience components is gathered in one call, which hands the same registry
 * to each component's own Register in turn.
 */
#include "game/ambience/AmbienceTypes.h"

#include "game/ambience/GroundLight.h"
#include "game/ambience/GroundLightAnimation.h"
#include "game/ambience/MeshCombiner.h"
#include "game/ambience/NeonLight.h"
#include "game/ambience/RockLight.h"

namespace game
{

void RegisterAmbienceTypes(engine::Registry& r)
{
    NeonLight::Register(r);
    RockLight::Register(r);
    GroundLight::Register(r);
    GroundLightAnimation::Register(r);
    MeshCombiner::Register(r);
}

} // namespace game
