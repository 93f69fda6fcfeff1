#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace engine
{
class Sprite;
}

namespace game
{

class HyperCasualButton;

// The menu scene's start, settings and shop buttons and the station buttons, one marked crowded.
class MainMenu : public View
{
public:
    engine::Ref<HyperCasualButton> m_StartButton;
    engine::Ref<HyperCasualButton> m_SettingsButton;
    engine::Ref<HyperCasualButton> m_ShopButton;
    std::vector<engine::Ref<HyperCasualButton>> m_MapButtons;
    engine::Ref<engine::Sprite> m_CrowdedImage;

    // Scene data binds the shop button to it; the menu itself attaches nothing to that button.
    void OnShopButtonClick();

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnStartButtonClick();
    void OnSettingsButtonClick();
    void InitializeStationCrowded();
};

} // namespace game
