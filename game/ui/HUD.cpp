/*
 * Shows the XP total and the level's progress, and opens the pause and settings menus. Both
 * setters ignore an unchanged value; otherwise they store it and refresh their widgets, and the XP
 * setter also writes to the save. OnStart feeds the saved XP through that same setter.
 */
#include "game/ui/HUD.h"

#include <sstream>

#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/UIManager.h"

namespace game
{

namespace
{
constexpr float k_BarTweenTime = 0.5f;

// 7 -> "7", 7.5 -> "7.5".
std::string GeneralNumber(float v)
{
    // Default stream output keeps six significant digits and drops trailing zeros, so 1234567
    // would come out as 1.23457e+06.
    std::ostringstream out;
    out << v;
    return out.str();
}
} // namespace

void HUD::OnEnable()
{
    if (m_SettingButton) m_SettingButton->AddListener(this, &HUD::OnSettingButtonClick);
    if (m_PauseButton) m_PauseButton->AddListener(this, &HUD::OnPauseButtonClick);
}

void HUD::OnDisable()
{
    if (m_SettingButton) m_SettingButton->RemoveListener(this, &HUD::OnSettingButtonClick);
    if (m_PauseButton) m_PauseButton->RemoveListener(this, &HUD::OnPauseButtonClick);
}

void HUD::OnStart()
{
    if (const SaveManager* save = SaveManager::Instance()) SetXPValue(save->XP());
}

void HUD::SetXPValue(int v)
{
    // The field starts at 0, so a stored XP of 0 stops here and the label keeps the text it
    // already has.
    if (v == m_XPValue) return;
    m_XPValue = v;
    if (SaveManager* save = SaveManager::Instance()) save->SetXP(v);
    if (m_CurrencyText) m_CurrencyText->SetText(std::to_string(v));
}

void HUD::SetGameProgressValue(float v)
{
    // The field starts at -1, so a first value of 0 gets through and draws the empty bar.
    if (v == m_GameProgressValue) return;
    const GameManager* level = GameManager::Instance();
    const int goal = level ? level->NumberofPassengerToPassLevel() : 0;
    // Without a goal the bar stays empty rather than dividing by zero.
    const float f = goal > 0 ? v / static_cast<float>(goal) : 0.0f;
    m_GameProgressValue = v;
    // The label may pass the goal while the bar may not: 5 of 20 gives "5/20" and a fill of 0.25,
    // 25 of 20 gives "25/20" and a fill clamped from 1.25 to 1.
    if (m_SatisfyingText) m_SatisfyingText->SetText(GeneralNumber(v) + "/" + std::to_string(goal));
    engine::UiImage* bar = m_SatisfyingBar.Get();
    if (!bar) return;
    engine::Tween::ColorTo(
        bar, [bar] { return bar->GetColor(); }, [bar](const engine::Color& c) { bar->SetColor(c); },
        m_FillBarColor.Evaluate(f), k_BarTweenTime);
    engine::Tween::FillAmount(
        bar, [bar] { return bar->FillAmount(); }, [bar](float x) { bar->SetFillAmount(x); },
        engine::Mathf::Clamp(f, 0.0f, 1.0f), k_BarTweenTime);
}

bool HUD::OnBackKey()
{
    // Outside a level there is nothing to pause, and false reports the key as not handled.
    if (!GameManager::Instance()) return false;
    OnPauseButtonClick();
    return true;
}

// Shared by the pause button and the back key. A time scale of 0 holds everything that runs on
// scaled time; this class does not set it back.
void HUD::OnPauseButtonClick()
{
    engine::Time::SetTimeScale(0);
    if (UIManager* ui = UIManager::Instance())
        if (PauseMenu* pause = ui->GetView<PauseMenu>()) pause->Show();
}

// Unlike pausing, this leaves the time scale alone.
void HUD::OnSettingButtonClick()
{
    if (UIManager* ui = UIManager::Instance())
        if (SettingsMenu* settings = ui->GetView<SettingsMenu>()) settings->Show();
}

void HUD::Register(engine::Registry& r)
{
    r.Component<HUD>("HUD")
        .Base<View>()
        .Field("m_CurrencyText", &HUD::m_CurrencyText)
        .Field("m_SatisfyingText", &HUD::m_SatisfyingText)
        .Field("m_SatisfyingBar", &HUD::m_SatisfyingBar)
        .Field("m_SettingButton", &HUD::m_SettingButton)
        .Field("m_PauseButton", &HUD::m_PauseButton)
        .Field("m_CurrencyDestination", &HUD::m_CurrencyDestination)
        .Field("m_FillBarColor", &HUD::m_FillBarColor);
}

} // namespace game
