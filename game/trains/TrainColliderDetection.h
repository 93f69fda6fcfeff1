#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Collider;
class Registry;
} // namespace engine

namespace game
{

// The train's nose trigger: knocks a passenger body it touches aside, the way the train travels.
class TrainColliderDetection : public engine::Component
{
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::Registry& r);
};

} // namespace game
