/*
 * Runs the station map. Enabling it attaches the button handlers, settles which station is
 * crowded, turns on the map camera and dresses the crowded button. Show additionally starts a
 * routine that reveals the content under root after a short delay. The close button hides the map
 * and brings back the HUD and the in-game panel, while a station button hands over to the
 * GameManager.
 */
#include "game/ui/MapPanel.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/ui/HUD.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UIManager.h"

namespace game
{

void MapPanel::OnEnable()
{
    for (const auto& station : m_StationButton)
    {
        if (!station) continue;
        station->AddListener(this, &MapPanel::OnClickStationButton);
        // Stops the animation on each button first; SetSprites later in this method starts it
        // again on the crowded one, so the two must stay in this order.
        station->DisableAnimation();
    }
    if (m_CloseButton) m_CloseButton->AddListener(this, &MapPanel::OnCloseButtonClick);
    SelectRandomStation();
    if (m_Camera) m_Camera->SetEnabled(true);
    activeSceneIndex = engine::SceneManager::Current().GetActiveScene().BuildIndex() - 1;
    SetSprites();
}

void MapPanel::OnDisable()
{
    for (const auto& station : m_StationButton)
        if (station) station->RemoveListener(this, &MapPanel::OnClickStationButton);
    if (m_CloseButton) m_CloseButton->RemoveListener(this, &MapPanel::OnCloseButtonClick);
}

void MapPanel::SelectRandomStation()
{
    // OnEnable comes here each time the view is enabled. Without this check the crowded station
    // would change between openings and AvailableStation would collect the same indices again.
    if (isCrowdedStationSelected) return;
    const int count = static_cast<int>(m_StationButton.size());
    for (int i = 0; i < count; ++i)
        AvailableStation.push_back(i);
    const SaveManager* save = SaveManager::Instance();
    const int playing = save ? save->PlayingStation() : 1;
    if (auto it = std::find(AvailableStation.begin(), AvailableStation.end(), playing);
        it != AvailableStation.end())
        AvailableStation.erase(it);
    CrowdedStationIndex = engine::Random::Range(0, static_cast<int>(AvailableStation.size()));
    isCrowdedStationSelected = true;
}

void MapPanel::SetSprites()
{
    // Also covers a map with no station buttons, where no index is valid.
    if (CrowdedStationIndex < 0 || CrowdedStationIndex >= static_cast<int>(m_StationButton.size())) return;
    HyperCasualButton* crowded = m_StationButton[static_cast<std::size_t>(CrowdedStationIndex)].Get();
    if (!crowded) return;
    crowded->SetSprite(crowdedStation.Get());
    crowded->PlayAnimation();
    // Just this button is made interactable here; the others keep the state they already had.
    crowded->SetInteractable(true);
}

void MapPanel::Show()
{
    View::Show();
    StartRoutine(ShowByDelay());
}

engine::Routine MapPanel::ShowByDelay()
{
    co_await engine::WaitSeconds{k_RevealDelay};
    // The root may have gone by the time the wait ends, so it is tested here and not before the
    // delay.
    if (root) root->SetActive(true);
}

void MapPanel::Hide()
{
    View::Hide();
    // Counterpart of OnEnable, which turns the camera on; left on, it would go on rendering after
    // the map closed.
    if (m_Camera) m_Camera->SetEnabled(false);
}

void MapPanel::OnClickStationButton()
{
    // The handler is shared and does not pass on which button was pressed, so any station button
    // asks for the same change.
    if (GameManager* level = GameManager::Instance()) level->ChangeStation();
}

void MapPanel::OnCloseButtonClick()
{
    // Comes before the UI manager lookup so that the map closes even when there is no manager to
    // show the other views.
    Hide();
    UIManager* ui = UIManager::Existing();
    if (!ui) return;
    if (HUD* hud = ui->GetView<HUD>()) hud->Show();
    if (InGameUI* panel = ui->GetView<InGameUI>()) panel->Show();
}

void MapPanel::Register(engine::Registry& r)
{
    r.Component<MapPanel>("MapPanel")
        .Base<View>()
        .Field("root", &MapPanel::root)
        .Field("m_StationButton", &MapPanel::m_StationButton)
        .Field("m_CloseButton", &MapPanel::m_CloseButton)
        .Field("satisfiedStation", &MapPanel::satisfiedStation)
        .Field("crowdedStation", &MapPanel::crowdedStation)
        .Field("m_Camera", &MapPanel::m_Camera);
}

} // namespace game
