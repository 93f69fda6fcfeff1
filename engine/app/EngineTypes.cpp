/*
 * Fills the process-wide type registry one engine area at a time, and sets up the modules of a
 * given runtime in the order they take in a frame.
 */
#include "engine/app/EngineTypes.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/input/InputModule.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"

namespace engine
{

void RegisterEngineTypes()
{
    // The flag lasts as long as the process, so a later call leaves the registry as it is.
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Global();
    RegisterAnimationTypes(r);
    RegisterAudioTypes(r);
    RegisterRenderTypes(r);
    RegisterNavigationTypes(r);
    RegisterPhysicsTypes(r);
    RegisterUiTypes(r);
}

void CreateEngineModules(Runtime& runtime)
{
    // Moving a line here changes the frame order. Rendering stays last, behind physics,
    // navigation, animation and tweens, which come before it in the frame.
    runtime.Module<InputModule>();
    runtime.Module<UiModule>(); // its input stage reads the pointer just polled
    runtime.Module<PhysicsWorld>();
    runtime.Module<NavigationWorld>();
    runtime.Module<AnimationSystem>();
    runtime.Module<TweenManager>();
    runtime.Module<RenderWorld>();
}

} // namespace engine
