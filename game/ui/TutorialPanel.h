#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/View.h"

namespace engine
{
class SceneObject;
}

namespace game
{

class HyperCasualButton;

// The tutorial's opening dialog, drag hint and closing panel with the okay button.
class TutorialPanel : public View
{
public:
    engine::Ref<engine::SceneObject> firstTutorialPanel;
    engine::Ref<engine::SceneObject> DragTutorialPanel;
    engine::Ref<engine::SceneObject> EndTutorialPanel;
    engine::Ref<HyperCasualButton> m_OkayButton;

    void StartTutorialDialog();
    void ShowDragTutorial();
    void ShowEndTutorialPanel();
    void OnClickOKButton();
    // Ignored once the closing panel is up, so a late boarding cannot take the okay button away.
    void Hide() override;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowPanel();
};

} // namespace game
