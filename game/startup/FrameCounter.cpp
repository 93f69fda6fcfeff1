/*
 * Smooths the unscaled frame time and writes the matching whole frames-per-second figure to a
 * label, if one is set. Each update goes through Tick, which moves the average first and then asks
 * Shown for the number. The overlay is built from a template on a scene load and kept across later
 * ones.
 */
#include "game/startup/FrameCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/ui/TextLabel.h"

namespace game
{
namespace
{
constexpr const char* k_OverlayTemplate = "templates/ui/fps_counter.json";
}

void FrameCounter::OnStart()
{
    engine::Time::SetTargetFrameRate(k_FrameRate);
}

int FrameCounter::Shown() const
{
    // The negated test also catches NaN, which fails every comparison, along with zero and
    // negative times.
    if (!(deltaTime > 0)) return 0;
    const double fps = 1.0 / static_cast<double>(deltaTime);
    // The cap is tested before the cast, since a double too large for an int cannot be converted.
    // Fractions are cut off: 0.0167 s gives 59.88 and shows 59.
    return fps >= k_MaxShown ? k_MaxShown : static_cast<int>(fps);
}

void FrameCounter::Tick(float frameSeconds)
{
    // The average starts at 0, so early figures are too high: with steady 0.02 s frames the first
    // is about 500, the second about 263, and it settles near 50.
    deltaTime += (frameSeconds - deltaTime) * 0.1f;
    if (_fpsText) _fpsText->SetText(std::to_string(Shown()));
}

void FrameCounter::OnUpdate()
{
    // Unscaled: aiming slows the game to a tenth and pausing stops it, but not the frames.
    Tick(engine::Time::UnscaledDeltaTime());
}

void FrameCounter::InstallOverlay(engine::Runtime& rt)
{
    rt.Scenes().sceneLoaded.Add(nullptr,
                                [](engine::Scene&)
                                {
                                    // The handler stays registered and runs on later loads too, so
                                    // this name must match the one set below or each load would
                                    // add another counter.
                                    if (engine::SceneObject::Find("FPS Counter")) return;
                                    std::vector<std::string> errors;
                                    engine::ObjectTemplate* t = engine::AssetDatabase::Global().LoadTemplate(
                                        k_OverlayTemplate, errors);
                                    if (!t)
                                    {
                                        for (const auto& e : errors)
                                            engine::Log::Warning("frame counter overlay: " + e);
                                        // A failed template costs only the overlay, and the next
                                        // scene load tries again.
                                        return;
                                    }
                                    engine::SceneObject* o = engine::SceneObject::Instantiate(*t);
                                    o->SetName("FPS Counter");
                                    engine::SceneObject::DontDestroyOnLoad(*o);
                                });
}

void FrameCounter::Register(engine::Registry& r)
{
    r.Component<FrameCounter>("FrameCounter")
        .Field("_fpsText", &FrameCounter::_fpsText)
        .Field("_hudRefreshRate", &FrameCounter::_hudRefreshRate)
        .Field("_timer", &FrameCounter::_timer)
        .Field("deltaTime", &FrameCounter::deltaTime);
}

} // namespace game
