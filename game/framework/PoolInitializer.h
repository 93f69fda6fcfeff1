#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/PoolObjectDef.h"

namespace engine
{
class Registry;
}

namespace game
{

// Fills the scene's pools when enabled and destroys their instances when disabled.
class PoolInitializer : public engine::Component
{
public:
    std::vector<engine::Ref<PoolObjectDef>> pools;
    // parents[i] becomes the parent of pools[i].
    std::vector<engine::Ref<engine::Transform>> parents;

    void initialize();
    void destroyAll();
    // Loads the animation-texture bundle for instanced animation (no caller in the game).
    void LoadAB();

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine LoadAnimationBundle();
};

} // namespace game
