#pragma once
// Internal to engine/core: the lifecycle steps of components and objects.
#include <vector>

namespace engine
{

class Component;
class SceneObject;

class Lifecycle
{
public:
    /// Brings a component's creation/enable/disable steps in line with its flags (or queues it in a batch).
    static void Refresh(Component& c);
    /// Runs the steps now.
    static void Apply(Component& c);
    /// Recomputes active-in-hierarchy below `o` and refreshes the components whose state changed.
    static void PropagateActive(SceneObject& o, bool parentActive);
    /// Disable and destruction steps for the subtree, then marks it destroyed (memory goes later).
    static void DestroyNow(SceneObject& o);
    static void DestroyNow(Component& c);
    /// Scene unload: every object's disable steps run before any destruction step, so disable steps
    /// still find the scene's services.
    static void DestroyAll(const std::vector<SceneObject*>& roots);

private:
    static void DisableSubtree(SceneObject& o);
    static void DestroySubtree(SceneObject& o);
    static void Finish(Component& c);
    static void QueueStart(Component& c);
};

} // namespace engine
