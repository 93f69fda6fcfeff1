#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/trains/EmissionBlock.h"

namespace engine
{
class MeshRenderer;
class Registry;
} // namespace engine

namespace game
{

class TrainController;

// One signal lamp of a train; the kinds add what the train does when their colour comes on.
class TrainLight : public engine::Component
{
public:
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Color onColor{1, 1, 1, 1};
    engine::Ref<TrainController> train;
    EmissionBlock propertyBlock;

    virtual void TurnOn();
    virtual void TurnOff();

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
};

} // namespace game
