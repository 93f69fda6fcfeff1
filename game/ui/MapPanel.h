#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/ui/View.h"

namespace engine
{
class Camera;
class Sprite;
} // namespace engine

namespace game
{

class HyperCasualButton;

// The station map opened by the in-game notification button: one station marked as the crowded one
// that needs help, its own camera, content revealed a moment after opening; a station button starts
// the change to the other station and the close button returns to the in-game views.
class MapPanel : public View
{
public:
    static constexpr float k_RevealDelay = 0.2f;

    engine::Ref<engine::SceneObject> root;
    std::vector<engine::Ref<HyperCasualButton>> m_StationButton;
    engine::Ref<HyperCasualButton> m_CloseButton;
    engine::Ref<engine::Sprite> satisfiedStation;
    engine::Ref<engine::Sprite> crowdedStation;
    // On while the map is shown.
    engine::Ref<engine::Camera> m_Camera;
    int activeSceneIndex = 0;
    int CrowdedStationIndex = 0;
    std::vector<int> AvailableStation;
    // The crowded station is chosen once per map.
    bool isCrowdedStationSelected = false;

    void Show() override;
    void Hide() override;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClickStationButton();
    void OnCloseButtonClick();
    void SelectRandomStation();
    void SetSprites();
    engine::Routine ShowByDelay();
};

} // namespace game
