#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/ui/MoveType.h"

namespace engine
{
class RectTransform;
class Registry;
} // namespace engine

namespace game
{

class PoolObjectDef;

// A flying XP icon: flies to the mission's progress bar, adds one unit of unlock progress on
// arrival and goes back to its pool.
class CollectableAnimatedUI : public engine::Component
{
public:
    static constexpr float k_FlightTime = 0.5f;
    // The curve's middle point is pushed this far along world +x.
    static constexpr float k_CurveBulge = 5;

    MoveType pathType = MoveType::Curve;
    engine::Ref<PoolObjectDef> poolObject;
    engine::Ref<engine::Transform> starDestination;
    engine::Ref<engine::RectTransform> rectTransform;

    void Move(engine::Transform* destination);
    virtual void OnReceiveToDestination();
    void SetAnchorPosition(const engine::Vector3& pos) { (void)pos; }

    // The three points of a curved flight from `from` to `to`.
    static void CurvePoints(const engine::Vector3& from, const engine::Vector3& to,
                            engine::Vector3 (&out)[3]);

    static void Register(engine::Registry& r);

private:
    void MoveCurve();
    void MoveStraight();
};

} // namespace game
