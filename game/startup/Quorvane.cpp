/*
 * Creates one object that starts the ad mediation and social services, and keeps it unique. A
 * handler on the first scene load makes the object if none of that name is there. OnCreate then
 * claims the static instance or destroys the newcomer, and OnStart goes ahead only for the object
 * that holds the instance.
 */
#include "game/startup/Quorvane.h"

#include <memory>

#include "engine/app/services/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace game
{

engine::Ref<Quorvane> Quorvane::_instance;

void Quorvane::InstallAutoCreate(engine::Runtime& rt)
{
    // The handler needs its own id to remove itself, but the id is known only after Add returns;
    // the shared slot lets it be filled in afterwards.
    auto id = std::make_shared<engine::CallbackList<engine::Scene&>::Id>();
    engine::SceneManager& scenes = rt.Scenes();
    *id = scenes.sceneLoaded.Add(nullptr,
                                 [&scenes, id](engine::Scene&)
                                 {
                                     // Only after the first scene: later loads find it in place.
                                     scenes.sceneLoaded.Remove(*id);
                                     // Uses none of the captures, as the handler has just been
                                     // taken off the list.
                                     CreateIfMissing();
                                 });
}

void Quorvane::CreateIfMissing()
{
    // The search goes by object name, so one placed in the scene under this name stops a second
    // from being made.
    if (engine::SceneObject::Find("Quorvane")) return;
    engine::SceneObject::Create("Quorvane")->AddComponent<Quorvane>();
}

void Quorvane::OnCreate()
{
    if (_instance && _instance.Get() != this)
    {
        engine::Log::Warning("Instance of Quorvane already exists!");
        engine::SceneObject::Destroy(&GetObject());
        return;
    }
    _instance.Reset(this);
    engine::SceneObject::DontDestroyOnLoad(GetObject());
}

void Quorvane::OnStart()
{
    // A copy's removal waits for the end of the frame: it must not start the services again.
    if (_instance.Get() != this) return;
    engine::AdMediationService& ads = engine::OutsideServices::AdMediation();
    // The key is set before the service is initialised.
    ads.SetSdkKey(engine::OutsideServices::ConfiguredAdMediationKey());
    ads.Initialize({});
    ads.OnSdkInitialized([] { engine::Log::Info("[Quorvane] Ad mediation SDK is initialised"); });
    if (!_alsoInitializeSocialSDK) return;
    engine::SocialService& social = engine::OutsideServices::Social();
    // A service that is already up only needs activating; otherwise activation waits for the
    // completion callback.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Initialize(
            []
            {
                ActivateSocial();
                engine::Log::Info("[Quorvane] Social SDK is initialised");
            });
}

void Quorvane::ActivateSocial()
{
    engine::OutsideServices::Social().ActivateApp();
}

void Quorvane::Register(engine::Registry& r)
{
    r.Component<Quorvane>("Quorvane").Field("_alsoInitializeSocialSDK", &Quorvane::_alsoInitializeSocialSDK);
}

} // namespace game
