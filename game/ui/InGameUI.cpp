/*
 * Runs the in-level view: level numbers, score feedback and the way to the map. A score enters
 * through GiveXPUI, which places a popup, stores amount and position in shared fields and starts a
 * routine that launches icons one by one. Each icon flies to the current mission's bar and reports
 * its own unit of progress there, so progress grows as icons land, not when the score is made.
 */
#include "game/ui/InGameUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiModule.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/level/MissionCreator.h"
#include "game/level/UnlockableObject.h"
#include "game/ui/CashDisplay.h"
#include "game/ui/CollectableAnimatedUI.h"
#include "game/ui/HUD.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/MapPanel.h"
#include "game/ui/UIManager.h"

namespace game
{

namespace
{
// The stored level counter; one below 1 names no level a player reached and shows as the first.
int ShownLevel()
{
    const SaveManager* save = SaveManager::Instance();
    const int level = save ? save->TotalLevel() : 1;
    // A stored 0 is logged and shown as 1, which puts 2 on the right-hand label.
    if (level >= 1) return level;
    engine::Log::Warning("InGameUI: stored \"" + std::string(SaveManager::k_TotalPlayedLevel) + "\" is " +
                         std::to_string(level) + ", no level reached; showing level 1");
    return 1;
}
} // namespace

void InGameUI::OnStart()
{
    UIManager* ui = UIManager::Existing();
    hud.Reset(ui ? ui->GetView<HUD>() : nullptr);
    const int level = ShownLevel();
    if (m_LeftLevelText) m_LeftLevelText->SetText(std::to_string(level));
    if (m_RightLevelText) m_RightLevelText->SetText(std::to_string(level + 1));
}

void InGameUI::OnEnable()
{
    if (NotificationButton) NotificationButton->AddListener(this, &InGameUI::OnNotificationButtonClick);
}

// Removes exactly what OnEnable added, so showing the view again does not pile up handlers.
void InGameUI::OnDisable()
{
    if (NotificationButton) NotificationButton->RemoveListener(this, &InGameUI::OnNotificationButtonClick);
}

void InGameUI::GiveXPUI(const engine::Vector3& pos, int xpAmount)
{
    if (PoolObjectDef* popups = xpPrefab.Get())
    {
        if (engine::SceneObject* popup = popups->getObject(true, nullptr))
        {
            // The popup comes out of the pool already active; place and text are set afterwards.
            popup->GetTransform().SetPosition(pos);
            if (auto* display = popup->GetComponentInChildren<CashDisplay>()) display->SetText(xpAmount);
        }
    }
    // Stored before the stream starts, because the routine takes no arguments and reads these
    // fields.
    particleAmount = xpAmount;
    particlepos = pos;
    InstantiateParticles();
}

// Looked up on each call, so callers see a mission change at once; null when any link of the chain
// is unset.
UnlockableObject* InGameUI::Mission()
{
    const GameManager* level = GameManager::Instance();
    const MissionCreator* missions = level ? level->m_MissionCreator.Get() : nullptr;
    return missions ? missions->ObjectToUnlock() : nullptr;
}

void InGameUI::InstantiateParticles()
{
    // Without a mission there is no bar to fill: the popup shows, but no icons are sent.
    if (Mission()) StartRoutine(spawnByDelay());
}

engine::Routine InGameUI::spawnByDelay()
{
    co_await engine::WaitFrame{};
    // Amount, start point and target are read afresh each time: a later score steers this stream too.
    for (int i = 0; i < particleAmount; ++i)
    {
        UnlockableObject* mission = Mission();
        PoolObjectDef* icons = m_ParticlepoolObject.Get();
        // Ends the stream early if the mission goes away between two icons; the rest are not sent.
        if (!mission || !icons) break;
        if (engine::SceneObject* icon = icons->getObject(true, nullptr))
        {
            // Placed before Move, which takes the icon's current position as the start of a curved
            // flight. A mission without a bar passes null, and the unit then counts at once.
            icon->GetTransform().SetPosition(particlepos);
            engine::SceneObject* bar = mission->m_ProgressBar.Get();
            if (auto* flight = icon->GetComponentInChildren<CollectableAnimatedUI>())
                flight->Move(bar ? &bar->GetTransform() : nullptr);
        }
        // Spaces the icons out: five of them leave over 0.4 s.
        co_await engine::WaitSeconds{k_IconInterval};
    }
}

void InGameUI::ShowNotificationButton()
{
    HyperCasualButton* button = NotificationButton.Get();
    if (!button) return;
    button->GetObject().SetActive(true);
    // Lay the button out first, so it slides to where its rectangle puts it.
    engine::UiModule::Current().Layout();
    // From makes the given x the start and the laid-out x the end, so the layout has to be done by
    // now.
    engine::Tween::MoveX(button->GetTransform(), k_NotificationStartX, k_NotificationSlideTime).From();
}

void InGameUI::OnNotificationButtonClick()
{
    UIManager* ui = UIManager::Existing();
    MapPanel* map = ui ? ui->GetView<MapPanel>() : nullptr;
    // Without a map nothing would bring the in-level views back: keep them.
    if (!map) return;
    if (HUD* h = ui->GetView<HUD>()) h->Hide();
    // This may detach the handler that is running right now; the button walks a copy of its list,
    // so the call still completes.
    Hide();
    map->Show();
}

void InGameUI::Register(engine::Registry& r)
{
    r.Component<InGameUI>("InGameUI")
        .Base<View>()
        .Field("xpPrefab", &InGameUI::xpPrefab)
        .Field("m_LeftLevelText", &InGameUI::m_LeftLevelText)
        .Field("m_RightLevelText", &InGameUI::m_RightLevelText)
        .Field("m_ParticlepoolObject", &InGameUI::m_ParticlepoolObject)
        .Field("xpUIParent", &InGameUI::xpUIParent)
        .Field("NotificationButton", &InGameUI::NotificationButton)
        .Method("ShowNotificationButton", &InGameUI::ShowNotificationButton);
}

} // namespace game
