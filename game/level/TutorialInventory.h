#pragma once
#include "engine/core/Ref.h"
#include "game/framework/AbstractSingleton.h"
#include "game/framework/GenericGameEventListener.h"

namespace engine
{
class Registry;
}

namespace game
{

class TutorialPanel;

// Ends the tutorial when its boarding channel is raised: trains stop, the tutorial is stored as
// passed, satisfaction is set and the closing panel comes up a second later.
class TutorialInventory : public AbstractSingleton<TutorialInventory>
{
public:
    static constexpr float k_SatisfactionAfterTutorial = 60;

    GenericGameEventListener m_CharacterToTrainEventListener;
    GenericGameEventListener m_DragTutorialEventListener;
    engine::Ref<TutorialPanel> m_TutorialPanel;

    void OnEnterCharacterToTrain();
    // The drag hint's channel has no effect on the flow.
    void OnDragTutorial() {}
    bool TutorialEnded() const { return m_tutorialEnded; }

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool m_tutorialEnded = false;
    bool m_ownsHook = false;
};

} // namespace game
