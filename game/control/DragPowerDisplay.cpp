/*
 * Draws the aim from values the controller passes in and reads no input itself.
 * SetDragEffectPositionAndSize has to run before EnableDragEffect, which uses the stored centre
 * and width to place the line; UpdateArrowSize and UpdateTrajectory then move its far end and turn
 * the marker until DisableDragEffect hides both. EnableDragEffect also slows game time, and the
 * controller restores it when it throws. The range marker is separate: it shows while a group
 * waits and goes away when an aim starts.
 */
#include "game/control/DragPowerDisplay.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/framework/AudioManager.h"
#include "game/framework/TutorialEvent.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
constexpr float k_AimTimeScale = 0.1f;
constexpr float k_LineHeight = 1;
constexpr float k_MinLineWidth = 2, k_MaxLineWidth = 8;
constexpr float k_AimEndWidth = 0.1f;
} // namespace

void DragPowerDisplay::OnStart()
{
    // Point 0 stays at the group and point 1 follows the pull.
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetStartWidth(startWidth);
    lineRenderer->SetEndWidth(endWidth);
    dragRangeObject->SetActive(false);
}

engine::Vector3 DragPowerDisplay::CalculateCenterPosition(const Group& collectedObjects) const
{
    engine::Vector3 sum;
    int count = 0;
    for (const auto& member : collectedObjects)
    {
        // Empty references count neither in the sum nor in the divisor: members at x = 2 and x = 6
        // plus one empty entry give a centre of 4.
        if (!member) continue;
        sum += member->GetTransform().Position();
        ++count;
    }
    // An empty group has no centre; the origin keeps the display finite instead of 0 / 0.
    return count > 0 ? sum / static_cast<float>(count) : engine::Vector3::Zero();
}

float DragPowerDisplay::ExtentAlongX(const Group& collectedObjects)
{
    // The inverted start range lets the first member set both ends. If there is none, hi stays
    // below lo and the result is 0.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const auto& member : collectedObjects)
    {
        if (!member) continue;
        const float x = member->GetTransform().Position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi >= lo ? hi - lo : 0;
}

void DragPowerDisplay::SetDragEffectPositionAndSize(const Group& collectedObjects)
{
    arrowDisplayPosition = CalculateCenterPosition(collectedObjects);
    // A lone passenger has an extent of 0 and gets width 2; a group 12 units wide gets 8.
    lineWidth = engine::Mathf::Clamp(ExtentAlongX(collectedObjects), k_MinLineWidth, k_MaxLineWidth);
}

void DragPowerDisplay::EnableDragEffect()
{
    SetLineColor(startColor);
    engine::Time::SetTimeScale(k_AimTimeScale);
    // Y is left alone: its initial 1 equals k_LineHeight, so both ends of the line begin at the
    // same point.
    startpos.x = arrowDisplayPosition.x;
    startpos.z = arrowDisplayPosition.z;
    lineRenderer->SetPosition(0, {arrowDisplayPosition.x, k_LineHeight, arrowDisplayPosition.z});
    lineRenderer->SetPosition(1, startpos);
    lineRenderer->SetEnabled(true);
    // A measured group gives 2.5 to 8.5 here. The floor of 1 applies only while lineWidth still
    // has its initial 0.
    lineRenderer->SetStartWidth(lineWidth < 1 ? 1 : lineWidth + 0.5f);
    lineRenderer->SetEndWidth(k_AimEndWidth);
    // Baseline for the sound test in UpdateArrowSize; clearing the flag lets the new aim play the
    // sound again.
    currentEndPos = arrowDisplayPosition;
    isPlayingSoundEffect = false;
    trajectory->SetPosition(startpos);
    trajectory->GetObject().SetActive(true);
    dragRangeObject->SetActive(false);
}

void DragPowerDisplay::UpdateArrowSize(const engine::Vector3& endPosition, float dragAmount)
{
    endpos = endPosition;
    // currentEndPos keeps the group's centre for the whole aim, so the first pull to a lower z
    // plays the sound, once per aim.
    if (currentEndPos.z - endPosition.z > 0 && !isPlayingSoundEffect)
    {
        AudioManager::Instance()->PlayEffect(SoundID::Drag);
        isPlayingSoundEffect = true;
    }
    // The line extends only towards lower z: with startpos.z at 30, an end at 34 is drawn at 30,
    // while x still follows the pointer.
    if (endpos.z > startpos.z) endpos.z = startpos.z;
    lineRenderer->SetPosition(1, endpos);
    // The controller passes 0 to 1, so with the default modifier of 0.1 a half pull samples the
    // gradient at 0.05.
    SetLineColor(gradient.Evaluate(modifier * dragAmount));
}

void DragPowerDisplay::UpdateTrajectory(const engine::Vector3& angels)
{
    // The argument is a look direction, not a set of angles.
    trajectory->SetRotation(engine::Quaternion::LookRotation(angels));
}

void DragPowerDisplay::DisableDragEffect()
{
    lineRenderer->SetEnabled(false);
    trajectory->GetObject().SetActive(false);
}

void DragPowerDisplay::ShowDragRange(const engine::Vector3& position)
{
    dragRangeObject->SetActive(true);
    dragRangeObject->GetTransform().SetPosition({position.x, k_LineHeight, position.z});
    if (m_DragEvent) m_DragEvent->Raise();
}

void DragPowerDisplay::HideDragRange()
{
    dragRangeObject->SetActive(false);
}

void DragPowerDisplay::SetLineColor(const engine::Color& color)
{
    lineRenderer->SetStartColor(color);
    lineRenderer->SetEndColor(color);
}

void DragPowerDisplay::Register(engine::Registry& r)
{
    // The line and the range marker are required because OnStart uses both without a check.
    r.Component<DragPowerDisplay>("DragPowerDisplay")
        .Field("startColor", &DragPowerDisplay::startColor)
        .Field("startWidth", &DragPowerDisplay::startWidth)
        .Field("endWidth", &DragPowerDisplay::endWidth)
        .Field("_material", &DragPowerDisplay::_material)
        .Field("lineRenderer", &DragPowerDisplay::lineRenderer).Required()
        .Field("gradient", &DragPowerDisplay::gradient)
        .Field("trajectory", &DragPowerDisplay::trajectory)
        .Field("dragRangeObject", &DragPowerDisplay::dragRangeObject).Required()
        .Field("m_DragEvent", &DragPowerDisplay::m_DragEvent)
        .Field("modifier", &DragPowerDisplay::modifier);
}

} // namespace game
