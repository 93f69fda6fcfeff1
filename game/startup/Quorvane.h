#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
class Runtime;
} // namespace engine

namespace game
{

// The service object of the whole run: starts ad mediation and the social SDK once, and lives
// across scene loads. Later copies remove themselves.
class Quorvane : public engine::Component
{
public:
    static engine::Ref<Quorvane> _instance;
    bool _alsoInitializeSocialSDK = true;

    // After the first scene has loaded, makes the service object unless one exists.
    static void InstallAutoCreate(engine::Runtime& rt);
    static void CreateIfMissing();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static void ActivateSocial();
};

} // namespace game
