/*
 * Registers both navigation components by forwarding to each one's own static Register function.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWalkable.h"

namespace engine
{

void RegisterNavigationTypes(Registry& r)
{
    NavWalkable::Register(r);
    NavAgent::Register(r);
}

} // namespace engine
