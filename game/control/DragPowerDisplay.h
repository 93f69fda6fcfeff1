#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/control/ColorGradient.h"

namespace engine
{
class LineRenderer;
class Material;
class Registry;
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

class CharacterStateMachine;
class TutorialEvent;

// The aiming aids: the drag range marker around a gathered group, and during an aim a tapering line
// coloured by pull strength plus a trajectory marker. Every decision is the controller's.
class DragPowerDisplay : public engine::Component
{
public:
    using Group = std::vector<engine::Ref<CharacterStateMachine>>;

    engine::Color startColor = engine::Color::White();
    // Line widths until the first aim.
    float startWidth = 0;
    float endWidth = 0;
    // The runtime's line is an unlit ribbon without a material slot: kept for the data only.
    engine::Ref<engine::Material> _material;
    engine::Vector3 endpos{0, 1, 0};
    engine::Vector3 startpos{0, 1, 0};
    engine::Vector3 arrowDisplayPosition;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Vector3 currentEndPos;
    float lineWidth = 0;
    bool isPlayingSoundEffect = false;
    ColorGradient gradient;
    engine::Ref<engine::Transform> trajectory;
    engine::Ref<engine::SceneObject> dragRangeObject;
    engine::Ref<TutorialEvent> m_DragEvent;
    float modifier = 0.1f;

    void SetDragEffectPositionAndSize(const Group& collectedObjects);
    void EnableDragEffect();
    void UpdateArrowSize(const engine::Vector3& endPosition, float dragAmount);
    void UpdateTrajectory(const engine::Vector3& angels);
    void DisableDragEffect();
    engine::Vector3 CalculateCenterPosition(const Group& collectedObjects) const;
    void ShowDragRange(const engine::Vector3& position);
    void HideDragRange();

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;

private:
    static float ExtentAlongX(const Group& collectedObjects);
    void SetLineColor(const engine::Color& color);
};

} // namespace game
