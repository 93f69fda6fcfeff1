/*
 * Starts the analytics service when the component starts: at once on platforms other than iPhone,
 * and there only after the tracking request is answered. The listener callbacks all end in the
 * same Initialize call.
 */
#include "game/startup/AnalyticManager.h"

#include "engine/data/Registry.h"

namespace game
{

void AnalyticManager::OnStart()
{
    // This object goes along as the listener, so on iPhone a callback below completes the start.
    if (engine::OutsideServices::Platform() == engine::RuntimePlatform::IPhone)
        engine::OutsideServices::Analytics().RequestTrackingAuthorization(*this);
    else
        engine::OutsideServices::Analytics().Initialize();
}

void AnalyticManager::OnNotDetermined()
{
    engine::OutsideServices::Analytics().Initialize();
}
void AnalyticManager::OnRestricted()
{
    engine::OutsideServices::Analytics().Initialize();
}
void AnalyticManager::OnDenied()
{
    engine::OutsideServices::Analytics().Initialize();
}
void AnalyticManager::OnAuthorized()
{
    engine::OutsideServices::Analytics().Initialize();
}

void AnalyticManager::Register(engine::Registry& r)
{
    r.Component<AnalyticManager>("AnalyticManager");
}

} // namespace game
