#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{
class AnimationPlayer;
class Registry;
class Transform;
} // namespace engine

namespace game
{

// One escalator: where riders appear and step off, how fast they ride, and the moving steps kept in
// step with that speed.
class Escalator : public engine::Component
{
public:
    // Top of the ride; its forward is the riders' facing.
    engine::Ref<engine::Transform> spawnPoint;
    // The foot, where riders step off.
    engine::Ref<engine::Transform> endPoint;
    // Units per second.
    float speed = 0;
    // The speed the steps animation shows.
    float Currentspeed = 0;
    // Plays "EsclatorAnim".
    engine::Ref<engine::AnimationPlayer> animation;
    // Riders start 0.2 above it.
    engine::Ref<engine::Transform> firstStep;

    // Every escalator that has started listens here for the speed the population sets.
    inline static engine::CallbackList<float> updateSpeed;

    void UpdateSpeed(float newSpeed);
    engine::Vector3 GetFirstStepPosition() const;

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::CallbackList<float>::Id m_updateSpeedId = 0;
};

} // namespace game
