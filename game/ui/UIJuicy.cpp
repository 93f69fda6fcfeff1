/*
 * Turns a group size into a picture and a label, then pops the picture in with a scale tween whose
 * completion hides it again. ShowEncouragingWord drives everything. The tween handle, the resting
 * scale and the warning flag carry over between calls, so a call made during an earlier pop-in
 * replaces it cleanly.
 */
#include "game/ui/UIJuicy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"

namespace game
{

namespace
{
constexpr int k_PictureCount = 10;
constexpr float k_PopInTime = 1;
} // namespace

int PictureIndexForCount(int count)
{
    if (count < 3) return -1;
    return count >= 12 ? 9 : count - 3;
}

void UIJuicy::ShowEncouragingWord(int peopleCount)
{
    engine::UiImage* image = ComboSpritePrefab.Get();
    // A count below 3 gives -1 and leaves the sprite as it was; the label and the pop-in below
    // still run.
    if (const int entry = PictureIndexForCount(peopleCount); entry >= 0 && image)
    {
        // A table with fewer than ten pictures is not used at all, even for an entry it has, and
        // the warning comes once per component.
        if (m_EncouragingWords.size() >= k_PictureCount)
            image->SetSprite(m_EncouragingWords[static_cast<std::size_t>(entry)].Get());
        else if (!m_warnedPictures)
        {
            engine::Log::Warning("UIJuicy on \"" + GetObject().Name() +
                                 "\" needs 10 encouraging words, has " +
                                 std::to_string(m_EncouragingWords.size()));
            m_warnedPictures = true;
        }
    }
    SetComboText(peopleCount);
    if (!image) return;
    image->SetNativeSize();
    image->GetObject().SetActive(true);
    // The resting scale is taken once: a pop-in started during another would otherwise shrink it.
    engine::Transform& t = image->GetTransform();
    if (!m_restingScaleKnown) m_restingScale = t.LocalScale();
    m_restingScaleKnown = true;
    // The earlier tween is ended before the scale is reset, so two pop-ins do not write the same
    // transform.
    m_popIn.Kill();
    t.SetLocalScale({0, 0, 0});
    m_popIn =
        engine::Tween::Scale(t, m_restingScale, k_PopInTime).OnComplete([this] { Disable_Combo_Text(); });
}

void UIJuicy::SetComboText(int count)
{
    // With the default text1, a count of 5 reads "5 People at Once". This is set even when there
    // is no image.
    if (m_EncouragingWordsText) m_EncouragingWordsText->SetText(std::to_string(count) + text1);
}

void UIJuicy::Disable_Combo_Text()
{
    if (ComboSpritePrefab) ComboSpritePrefab->GetObject().SetActive(false);
}

void UIJuicy::Register(engine::Registry& r)
{
    r.Component<UIJuicy>("UIJuicy")
        .Base<View>()
        .Field("m_EncouragingWords", &UIJuicy::m_EncouragingWords)
        .Field("m_EncouragingWordsText", &UIJuicy::m_EncouragingWordsText)
        .Field("ComboSpritePrefab", &UIJuicy::ComboSpritePrefab)
        .Field("text1", &UIJuicy::text1)
        .Method("ShowEncouragingWord", &UIJuicy::ShowEncouragingWord);
}

} // namespace game
