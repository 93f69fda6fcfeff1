#include "engine/app/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/render/Camera.h"

namespace engine
{

void RegisterEngineTypes()
{
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Global();
    RegisterAnimationTypes(r);
    RegisterAudioTypes(r);
    Camera::Register(r);
    RegisterNavigationTypes(r);
}

} // namespace engine
