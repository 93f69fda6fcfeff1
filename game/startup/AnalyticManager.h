#pragma once
#include "engine/app/services/OutsideServices.h"
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Starts analytics; on a phone that asks first, after the player's answer, whatever it is.
class AnalyticManager : public engine::Component, public engine::TrackingAuthorizationListener
{
public:
    void OnNotDetermined() override;
    void OnRestricted() override;
    void OnDenied() override;
    void OnAuthorized() override;

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
};

} // namespace game
