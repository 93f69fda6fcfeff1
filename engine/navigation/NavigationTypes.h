#pragma once

namespace engine
{

class Registry;

/// Registers the navigation components (NavWalkable, NavAgent) for scene data.
void RegisterNavigationTypes(Registry& r);

} // namespace engine
