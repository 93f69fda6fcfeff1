#pragma once

namespace engine
{

/// Registers the scene-data types of every engine area (physics, navigation, animation, audio...)
/// in the global registry. Safe to call more than once.
void RegisterEngineTypes();

class Runtime;
/// Makes the runtime's modules in frame order (input first), so each one already exists when the
/// first scene is built.
void CreateEngineModules(Runtime& runtime);

} // namespace engine
