/*
 * Shows a finished level's stars, gold and XP and leads on to the next scene. Callers push the
 * values through setters, which compare with the cached value, store the new one and then update
 * the widgets that are assigned. Show plays the entry animation and touches none of the values.
 * The next button is listened to only while the view is enabled.
 */
#include "game/ui/LevelCompleteScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/framework/AbstractGameEvent.h"
#include "game/framework/SaveManager.h"
#include "game/ui/HyperCasualButton.h"

namespace game
{

void LevelCompleteScreen::Show()
{
    View::Show();
    engine::Transform& t = GetTransform();
    // A scale-in still running would be taken as the resting scale: finish it first.
    engine::Tween::Kill(&t, true);
    // From makes zero the start and the transform's present scale the end, so a screen resting at
    // scale 1 grows from 0 to 1 in half a second.
    engine::Tween::Scale(t, engine::Vector3::Zero(), k_ScaleInTime).From();
}

void LevelCompleteScreen::OnEnable()
{
    if (m_NextButton) m_NextButton->AddListener(this, &LevelCompleteScreen::OnNextButtonClicked);
}

void LevelCompleteScreen::OnDisable()
{
    if (m_NextButton) m_NextButton->RemoveListener(this, &LevelCompleteScreen::OnNextButtonClicked);
}

void LevelCompleteScreen::SetStarCount(int n)
{
    if (n == m_StarCount) return;
    // Kept as given; only what is drawn is limited, so StarCount can return 5 on a screen with 3
    // images.
    m_StarCount = n;
    DisplayStars(n);
}

void LevelCompleteScreen::DisplayStars(int count)
{
    const int stars = static_cast<int>(m_Stars.size());
    // With 3 images, a count of 5 lights all three and -2 lights none.
    const int shown = std::clamp(count, 0, stars);
    for (int i = 0; i < stars; ++i)
        if (engine::UiImage* star = m_Stars[static_cast<std::size_t>(i)].Get())
            star->GetObject().SetActive(i < shown);
}

void LevelCompleteScreen::SetGoldValue(int g)
{
    if (g == m_GoldValue) return;
    m_GoldValue = g;
    if (m_GoldText) m_GoldText->SetText(std::to_string(g));
}

void LevelCompleteScreen::SetXpValue(float x)
{
    // Compared with a tolerance, so float noise does not move the slider; a skipped value is not
    // stored either.
    if (engine::Mathf::Approximately(x, m_XpValue)) return;
    m_XpValue = x;
    if (m_XpSlider) m_XpSlider->SetValue(x);
}

void LevelCompleteScreen::OnNextButtonClicked()
{
    const SaveManager* save = SaveManager::Instance();
    // Scene 1 is loaded when there is no save manager to ask.
    engine::SceneManager::Current().LoadScene(save ? save->PlayingStation() : 1);
}

void LevelCompleteScreen::Register(engine::Registry& r)
{
    r.Component<LevelCompleteScreen>("LevelCompleteScreen")
        .Base<View>()
        .Field("m_NextButton", &LevelCompleteScreen::m_NextButton)
        .Field("m_Stars", &LevelCompleteScreen::m_Stars)
        .Field("m_NextLevelEvent", &LevelCompleteScreen::m_NextLevelEvent)
        .Field("m_GoldText", &LevelCompleteScreen::m_GoldText)
        .Field("m_XpSlider", &LevelCompleteScreen::m_XpSlider);
}

} // namespace game
