/*
 * Runs the main menu. While enabled it listens to the start, settings and station buttons, and on
 * start it marks one random station button as crowded. Start and station buttons load a scene,
 * while settings and shop open other views through the UI manager. The way back from those views
 * lies in their own close handlers, which show this menu again.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Registry.h"
#include "engine/ui/Sprite.h"
#include "game/framework/SaveManager.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/UIManager.h"

namespace game
{

void MainMenu::OnEnable()
{
    if (m_StartButton) m_StartButton->AddListener(this, &MainMenu::OnStartButtonClick);
    if (m_SettingsButton) m_SettingsButton->AddListener(this, &MainMenu::OnSettingsButtonClick);
    for (const auto& station : m_MapButtons)
    {
        if (!station) continue;
        // Station buttons share the start handler, so whichever is pressed, the station stored in
        // the save is loaded.
        station->AddListener(this, &MainMenu::OnStartButtonClick);
        station->DisableAnimation();
    }
}

void MainMenu::OnDisable()
{
    if (m_StartButton) m_StartButton->RemoveListener(this, &MainMenu::OnStartButtonClick);
    if (m_SettingsButton) m_SettingsButton->RemoveListener(this, &MainMenu::OnSettingsButtonClick);
    for (const auto& station : m_MapButtons)
        if (station) station->RemoveListener(this, &MainMenu::OnStartButtonClick);
}

void MainMenu::OnStart()
{
    InitializeStationCrowded();
}

void MainMenu::InitializeStationCrowded()
{
    if (m_MapButtons.empty())
    {
        engine::Log::Warning("MainMenu on \"" + GetObject().Name() +
                             "\" has no station buttons to mark crowded");
        return;
    }
    // The result is used as an index unchecked, so this relies on Range leaving out its upper
    // bound: five buttons give 0 to 4. The empty list has already returned above.
    const int i = engine::Random::Range(0, static_cast<int>(m_MapButtons.size()));
    HyperCasualButton* crowded = m_MapButtons[static_cast<std::size_t>(i)].Get();
    if (!crowded) return;
    crowded->SetSprite(m_CrowdedImage.Get());
    // Has to come after the DisableAnimation pass in OnEnable, which would otherwise stop it
    // again.
    crowded->PlayAnimation();
    crowded->SetInteractable(true);
}

void MainMenu::OnStartButtonClick()
{
    const SaveManager* save = SaveManager::Instance();
    engine::SceneManager::Current().LoadScene(save ? save->PlayingStation() : 1);
}

void MainMenu::OnSettingsButtonClick()
{
    if (UIManager* ui = UIManager::Instance()) ui->Show<SettingsMenu>(true);
    // The menu stays hidden until SettingsMenu::Close shows it, so that method must keep doing so.
    Hide();
}

// Unlike the settings handler this does not hide the menu itself; ShopView checks IsShown before
// it shows the menu again.
void MainMenu::OnShopButtonClick()
{
    if (UIManager* ui = UIManager::Instance()) ui->Show<ShopView>(true);
}

void MainMenu::Register(engine::Registry& r)
{
    // Scene data refers to these strings, so renaming a member must leave its string as it is.
    r.Component<MainMenu>("MainMenu")
        .Base<View>()
        .Field("m_StartButton", &MainMenu::m_StartButton)
        .Field("m_SettingsButton", &MainMenu::m_SettingsButton)
        .Field("m_ShopButton", &MainMenu::m_ShopButton)
        .Field("m_MapButtons", &MainMenu::m_MapButtons)
        .Field("m_CrowdedImage", &MainMenu::m_CrowdedImage)
        .Method("OnShopButtonClick", &MainMenu::OnShopButtonClick);
}

} // namespace game
