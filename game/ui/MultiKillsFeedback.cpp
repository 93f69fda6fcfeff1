/*
 * Groups hits into bursts and shows a picture and a text for the larger ones. Adding_Combo raises
 * a shared counter and schedules an evaluation; Show_Combo_Feedback reads the counter, shows the
 * feedback from 3 hits on and clears it. A second delayed call hides the picture again.
 */
#include "game/ui/MultiKillsFeedback.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UIJuicy.h"

namespace game
{

namespace
{
constexpr std::size_t k_PictureCount = 10;
constexpr float k_ShowTime = 1.5f;
} // namespace

void MultiKillsFeedback::Adding_Combo()
{
    combo_Started = true;
    number_of_Combo += 1;
    // With a delay of 1 s, hits at 0, 0.3 and 0.6 s are evaluated at 1, 1.3 and 1.6 s. The first
    // evaluation finds 3 and shows them; the other two find 0 and do nothing.
    Invoke("Show_Combo_Feedback", Remaining_Time, [this] { Show_Combo_Feedback(); });
}

void MultiKillsFeedback::Show_Combo_Feedback()
{
    const int n = number_of_Combo;
    if (n >= 3)
    {
        combo_Started = false;
        engine::UiImage* image = ComboSpritePrefab.Get();
        // The full set is required even for a low count. With fewer pictures the image keeps the
        // sprite it has and is still shown below.
        if (image && ComboSprites.size() >= k_PictureCount)
            image->SetSprite(ComboSprites[static_cast<std::size_t>(PictureIndexForCount(n))].Get());
        else if (image && !m_warnedPictures)
        {
            engine::Log::Warning("MultiKillsFeedback on \"" + GetObject().Name() +
                                 "\" needs 10 combo pictures");
            m_warnedPictures = true;
        }
        SetComboText(n);
        if (image)
        {
            // Follows SetSprite, so that the size is taken from the picture just chosen.
            image->SetNativeSize();
            image->GetObject().SetActive(true);
        }
        Invoke("Disable_Combo_Text", k_ShowTime, [this] { Disable_Combo_Text(); });
    }
    // Cleared for small bursts too; otherwise two hits now and one after this evaluation would add
    // up to a combo of 3.
    number_of_Combo = 0;
}

void MultiKillsFeedback::SetComboText(int count)
{
    if (enemyCountText) enemyCountText->SetText(text1 + std::to_string(count) + text2);
}

void MultiKillsFeedback::Disable_Combo_Text()
{
    if (ComboSpritePrefab) ComboSpritePrefab->GetObject().SetActive(false);
}

void MultiKillsFeedback::Register(engine::Registry& r)
{
    r.Component<MultiKillsFeedback>("MultiKillsFeedback")
        .Field("Remaining_Time", &MultiKillsFeedback::Remaining_Time)
        .Field("ComboSprites", &MultiKillsFeedback::ComboSprites)
        .Field("ComboSpritePrefab", &MultiKillsFeedback::ComboSpritePrefab)
        .Field("enemyCountText", &MultiKillsFeedback::enemyCountText)
        .Field("text1", &MultiKillsFeedback::text1)
        .Field("text2", &MultiKillsFeedback::text2)
        .Method("Adding_Combo", &MultiKillsFeedback::Adding_Combo);
}

} // namespace game
