#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Lets scene data load a scene by name (a button's calls bind to LoadScene).
class SceneLoadButton : public engine::Component
{
public:
    void LoadScene(const std::string& sceneName);

    static void Register(engine::Registry& r);
};

} // namespace game
