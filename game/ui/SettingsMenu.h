#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace engine
{
class Toggle;
}

namespace game
{

class HyperCasualButton;

// Music and effects mute switches, close, play and quit.
class SettingsMenu : public View
{
public:
    engine::Ref<HyperCasualButton> m_CloseButton;
    engine::Ref<HyperCasualButton> m_PlayButton;
    engine::Ref<HyperCasualButton> m_ExitButton;
    engine::Ref<engine::Toggle> m_EnableMusicToggle;
    engine::Ref<engine::Toggle> m_EnableSfxToggle;

    // Scene data may bind a volume slider to it; the menu attaches it to nothing.
    void VolumeSliderChanged(float value);

    static void Register(engine::Registry& r);

    bool OnBackKey() override
    {
        OnBackButtonClick();
        return true;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MusicToggleChanged(bool value);
    void SfxToggleChanged(bool value);
    void OnBackButtonClick();
    void OnPlayButtonClick();
    void OnExitButtonClick();
    void Close();

    engine::CallbackList<bool>::Id m_musicToggleId = 0;
    engine::CallbackList<bool>::Id m_sfxToggleId = 0;
};

} // namespace game
