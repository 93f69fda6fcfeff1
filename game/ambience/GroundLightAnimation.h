#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{
class Registry;
class SceneObject;
} // namespace engine

namespace game
{

// Runs a light along a row of ground lights, one every 0.05 seconds, round and round.
class GroundLightAnimation : public engine::Component
{
public:
    static constexpr float k_Step = 0.05f;

    std::vector<engine::Ref<engine::SceneObject>> groundLights;
    int index = 0;
    // Scene data: start the chase with the scene (else a timed call or a button starts it).
    bool playOnStart = false;

    // Starts the chase (scene data may call it by name); a row without lights does nothing.
    void StartChase();

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;

private:
    engine::Routine StartAnimation();

    bool m_warned = false;
};

} // namespace game
