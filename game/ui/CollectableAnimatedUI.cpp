/*
 * Flies an icon to a destination and reports one unit of mission progress when it lands. Move
 * stores the destination and picks a straight or a curved tween; both end in
 * OnReceiveToDestination, which also sends the icon home. The path is fixed at launch, so a bar
 * that moves during the flight is not followed.
 */
#include "game/ui/CollectableAnimatedUI.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PoolObjectDef.h"
#include "game/level/GameManager.h"
#include "game/level/MissionCreator.h"

namespace game
{

namespace
{
constexpr int k_PathResolution = 10;
} // namespace

void CollectableAnimatedUI::Move(engine::Transform* destination)
{
    starDestination.Reset(destination);
    // Without a bar to fly to, the unit of progress still arrives and the icon goes home.
    if (!destination)
    {
        OnReceiveToDestination();
        return;
    }
    if (pathType == MoveType::Straight) MoveStraight();
    if (pathType == MoveType::Curve) MoveCurve();
}

void CollectableAnimatedUI::CurvePoints(const engine::Vector3& from, const engine::Vector3& to,
                                        engine::Vector3 (&out)[3])
{
    out[0] = from;
    // The midpoint, pushed sideways: from (0, 0, 0) to (10, 4, 0) it is (10, 2, 0), as 5 + 5 gives
    // the x.
    out[1] = {(from.x + to.x) / 2 + k_CurveBulge, (from.y + to.y) / 2, (from.z + to.z) / 2};
    out[2] = to;
}

void CollectableAnimatedUI::MoveCurve()
{
    engine::Vector3 points[3];
    CurvePoints(GetTransform().Position(), starDestination->Position(), points);
    engine::Tween::PathPosition(GetTransform(), points, k_FlightTime, k_PathResolution)
        .OnComplete(
            [self = engine::Ref<CollectableAnimatedUI>(this)]
            {
                if (self) self->OnReceiveToDestination();
            });
}

// Uses local coordinates, unlike the curve: icon and destination need matching parent frames for
// the icon to land on the bar.
void CollectableAnimatedUI::MoveStraight()
{
    engine::Tween::MoveLocal(GetTransform(), starDestination->LocalPosition(), k_FlightTime)
        .OnComplete(
            [self = engine::Ref<CollectableAnimatedUI>(this)]
            {
                if (self) self->OnReceiveToDestination();
            });
}

// Reached at the end of a flight, or directly from Move without a destination. With no level or
// mission the unit is dropped, but the icon still goes back to its pool or is switched off.
void CollectableAnimatedUI::OnReceiveToDestination()
{
    if (GameManager* level = GameManager::Instance())
        if (MissionCreator* missions = level->m_MissionCreator.Get()) missions->UpdateMissionState(1);
    if (PoolObjectDef* pool = poolObject.Get())
        pool->returnObject(&GetObject(), true);
    else
        GetObject().SetActive(false);
}

void CollectableAnimatedUI::Register(engine::Registry& r)
{
    r.Component<CollectableAnimatedUI>("CollectableAnimatedUI")
        .Field("pathType", &CollectableAnimatedUI::pathType)
        .Field("poolObject", &CollectableAnimatedUI::poolObject)
        .Field("rectTransform", &CollectableAnimatedUI::rectTransform);
}

} // namespace game
