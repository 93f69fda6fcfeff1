/*
 * Passes the scene name from a bound call straight to the scene manager. LoadScene is registered
 * as a method so that scene data can find it.
 */
#include "game/ui/SceneLoadButton.h"

#include "engine/core/SceneManager.h"
#include "engine/data/Registry.h"

namespace game
{

void SceneLoadButton::LoadScene(const std::string& sceneName)
{
    engine::SceneManager::Current().LoadScene(sceneName);
}

void SceneLoadButton::Register(engine::Registry& r)
{
    r.Component<SceneLoadButton>("SceneLoadButton").Method("LoadScene", &SceneLoadButton::LoadScene);
}

} // namespace game
