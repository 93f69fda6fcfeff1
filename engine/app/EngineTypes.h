#pragma once

namespace engine
{

/// Registers the scene-data types of every engine area (physics, navigation, animation, audio...)
/// in the global registry. Safe to call more than once.
void RegisterEngineTypes();

} // namespace engine
