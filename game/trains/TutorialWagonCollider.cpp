/*
 * Registers the tutorial wagon's marker component by name, with no fields.
 */
#include "game/trains/TutorialWagonCollider.h"

#include "engine/data/Registry.h"

namespace game
{

void TutorialWagonCollider::Register(engine::Registry& r)
{
    r.Component<TutorialWagonCollider>("TutorialWagonCollider");
}

} // namespace game
