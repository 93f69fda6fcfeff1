#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/control/ColorGradient.h"
#include "game/ui/View.h"

namespace engine
{
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

class HyperCasualButton;

// XP counter, level-progress bar with its "gathered/goal" label, pause and settings buttons.
class HUD : public View
{
public:
    engine::Ref<engine::TextLabel> m_CurrencyText;
    engine::Ref<engine::TextLabel> m_SatisfyingText;
    engine::Ref<engine::UiImage> m_SatisfyingBar;
    engine::Ref<HyperCasualButton> m_SettingButton;
    engine::Ref<HyperCasualButton> m_PauseButton;
    int m_XPValue = 0;
    float m_GameProgressValue = -1;
    engine::Ref<engine::Transform> m_CurrencyDestination;
    ColorGradient m_FillBarColor;

    int XPValue() const { return m_XPValue; }
    void SetXPValue(int v);
    float GameProgressValue() const { return m_GameProgressValue; }
    void SetGameProgressValue(float v);

    static void Register(engine::Registry& r);

    // In a station the back key pauses.
    bool OnBackKey() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnPauseButtonClick();
    void OnSettingButtonClick();
};

} // namespace game
