/*
 * Connects the settings view to the audio manager and to the menu it was opened from. OnEnable
 * copies the audio state into the toggles and attaches the handlers; from then on a toggle change
 * is written straight to the audio manager. OnDisable takes the handlers off again, using the ids
 * kept from attaching the toggle callbacks. Close, play and the back key share one way out through
 * Close.
 */
#include "game/ui/SettingsMenu.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/ui/Toggle.h"
#include "game/framework/AudioManager.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

namespace game
{

void SettingsMenu::OnEnable()
{
    // The toggles are mute switches, set before their callbacks are attached so opening changes nothing.
    AudioManager* audio = AudioManager::Instance();
    // Inverted because the toggle means mute: with music enabled it is set to off.
    if (m_EnableMusicToggle) m_EnableMusicToggle->SetIsOn(!audio->EnableMusic());
    if (m_EnableSfxToggle) m_EnableSfxToggle->SetIsOn(!audio->EnableSfx());
    if (m_CloseButton) m_CloseButton->AddListener(this, &SettingsMenu::OnBackButtonClick);
    if (m_PlayButton) m_PlayButton->AddListener(this, &SettingsMenu::OnPlayButtonClick);
    if (m_ExitButton) m_ExitButton->AddListener(this, &SettingsMenu::OnExitButtonClick);
    // The callback is a lambda, which cannot be compared later, so the returned id is what
    // OnDisable needs to remove it.
    if (m_EnableMusicToggle)
        m_musicToggleId =
            m_EnableMusicToggle->onValueChanged.Add(this, [this](bool v) { MusicToggleChanged(v); });
    if (m_EnableSfxToggle)
        m_sfxToggleId = m_EnableSfxToggle->onValueChanged.Add(this, [this](bool v) { SfxToggleChanged(v); });
}

void SettingsMenu::OnDisable()
{
    if (m_CloseButton) m_CloseButton->RemoveListener(this, &SettingsMenu::OnBackButtonClick);
    if (m_PlayButton) m_PlayButton->RemoveListener(this, &SettingsMenu::OnPlayButtonClick);
    if (m_ExitButton) m_ExitButton->RemoveListener(this, &SettingsMenu::OnExitButtonClick);
    if (m_EnableMusicToggle) m_EnableMusicToggle->onValueChanged.Remove(m_musicToggleId);
    if (m_EnableSfxToggle) m_EnableSfxToggle->onValueChanged.Remove(m_sfxToggleId);
    // Cleared so that ids from this round are not used again after the view is enabled anew.
    m_musicToggleId = m_sfxToggleId = 0;
}

void SettingsMenu::MusicToggleChanged(bool value)
{
    // Inverts again on the way back: switching the toggle on gives true, which stores music as
    // disabled. Both directions must stay inverted, or the toggle would show the opposite of what
    // is heard.
    AudioManager::Instance()->SetEnableMusic(!value);
}

void SettingsMenu::SfxToggleChanged(bool value)
{
    AudioManager::Instance()->SetEnableSfx(!value);
}

void SettingsMenu::VolumeSliderChanged(float value)
{
    // The value goes on unchanged, so the range of a bound slider has to be the one the audio
    // manager takes.
    AudioManager::Instance()->SetMasterVolume(value);
}

void SettingsMenu::OnBackButtonClick()
{
    Close();
}

// Does the same as the close button: it returns to the menu and loads no scene itself.
void SettingsMenu::OnPlayButtonClick()
{
    Close();
}

// Opened from the main menu, which hid itself: bring it back, or the menu scene has no way on.
void SettingsMenu::Close()
{
    Hide();
    // FindView may return nothing, in which case the settings just close. The IsShown test keeps a
    // menu that is already up from being shown a second time.
    if (UIManager* ui = UIManager::Instance())
        if (MainMenu* menu = ui->FindView<MainMenu>(); menu && !menu->IsShown()) menu->Show();
}

void SettingsMenu::OnExitButtonClick()
{
    // Through the orderly quit, so the audio settings are saved as the scene unloads.
    engine::Runtime::RequestQuit();
}

void SettingsMenu::Register(engine::Registry& r)
{
    r.Component<SettingsMenu>("SettingsMenu")
        .Base<View>()
        .Field("m_CloseButton", &SettingsMenu::m_CloseButton)
        .Field("m_PlayButton", &SettingsMenu::m_PlayButton)
        .Field("m_ExitButton", &SettingsMenu::m_ExitButton)
        .Field("m_EnableMusicToggle", &SettingsMenu::m_EnableMusicToggle)
        .Field("m_EnableSfxToggle", &SettingsMenu::m_EnableSfxToggle)
        .Method("VolumeSliderChanged", &SettingsMenu::VolumeSliderChanged);
}

} // namespace game
