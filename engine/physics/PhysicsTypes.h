#pragma once

namespace engine
{

class Registry;

/// Registers every physics component and enum with the scene-data registry.
void RegisterPhysicsTypes(Registry& r);

} // namespace engine
