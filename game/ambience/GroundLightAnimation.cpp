/*
 * The chase is a chain of short routines: each activates the light at index, waits k_Step,
 * advances index and starts the next. Nothing here switches a light off; with GroundLight on the
 * objects, each stays lit 0.5 s, so about ten glow at once.
 */
#include "game/ambience/GroundLightAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace game
{

void GroundLightAnimation::OnStart()
{
    if (playOnStart) StartChase();
}

void GroundLightAnimation::StartChase()
{
    if (groundLights.empty())
    {
        if (!m_warned)
            engine::Log::Warning("GroundLightAnimation on \"" + GetObject().Name() +
                                 "\": no ground lights to chase");
        m_warned = true;
        return;
    }
    StartRoutine(StartAnimation());
}

engine::Routine GroundLightAnimation::StartAnimation()
{
    // The list may have been emptied or shortened since the chase began.
    if (groundLights.empty()) co_return;
    // index is also a scene field, so it may start out of range; such a value restarts the row at
    // 0.
    if (index < 0 || index >= static_cast<int>(groundLights.size())) index = 0;
    if (engine::SceneObject* light = groundLights[static_cast<std::size_t>(index)].Get())
        light->SetActive(true);
    co_await engine::WaitSeconds{k_Step};
    index += 1;
    // Wraps after the last light: with three lights, 2 becomes 3 and then 0.
    if (index >= static_cast<int>(groundLights.size())) index = 0;
    StartRoutine(StartAnimation());
}

void GroundLightAnimation::Register(engine::Registry& r)
{
    r.Component<GroundLightAnimation>("GroundLightAnimation")
        .Field("groundLights", &GroundLightAnimation::groundLights)
        .Field("index", &GroundLightAnimation::index)
        .Field("playOnStart", &GroundLightAnimation::playOnStart)
        .Method("StartChase", &GroundLightAnimation::StartChase);
}

} // namespace game
