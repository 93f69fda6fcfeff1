#pragma once

namespace engine
{

class Scene;

/// The points in a frame where runtime modules (physics, navigation, tweens, rendering...) run.
enum class FrameStage
{
    Input,      ///< start of the frame
    FixedStep,  ///< after the components' fixed steps, once per fixed step (physics steps here)
    Update,     ///< after the components' per-frame steps (agents, animators)
    LateUpdate, ///< after routines and delayed calls (tweens)
    Pose,       ///< after the components' late steps (figures take their animated poses)
    Render,     ///< after the poses
    EndOfFrame, ///< after deferred destructions
};

/// A part of the runtime that owns world state (a physics world, a nav mesh...). One per type per
/// runtime, made on first use with Runtime::Module<T>(); stages run in the order modules were made.
class RuntimeModule
{
public:
    virtual ~RuntimeModule() = default;
    /// `dt` is the scaled delta of the stage (the fixed step for FixedStep).
    virtual void OnStage(FrameStage stage, float dt)
    {
        (void)stage;
        (void)dt;
    }
    /// A scene's objects exist and their fields are set; their creation steps have not run yet.
    virtual void OnSceneBuilt(Scene& scene) { (void)scene; }
    /// A scene is about to be freed (its components' destruction steps already ran).
    virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
};

} // namespace engine
