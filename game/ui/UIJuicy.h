#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/ui/View.h"

namespace engine
{
class Sprite;
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

// Pops up an encouraging word picture and "N People at Once" for a group.
class UIJuicy : public View
{
public:
    // Entry k for a count of k + 3 (k = 0..8), entry 9 for 12 and more.
    std::vector<engine::Ref<engine::Sprite>> m_EncouragingWords;
    engine::Ref<engine::TextLabel> m_EncouragingWordsText;
    engine::Ref<engine::UiImage> ComboSpritePrefab;
    std::string text1 = " People at Once";

    void ShowEncouragingWord(int peopleCount);

    static void Register(engine::Registry& r);

private:
    void SetComboText(int count);
    void Disable_Combo_Text();

    engine::TweenHandle m_popIn;
    engine::Vector3 m_restingScale;
    bool m_restingScaleKnown = false;
    bool m_warnedPictures = false;
};

// Entry of a ten-picture table for a count (3..11 -> count - 3, 12 and more -> 9), or -1 below 3.
int PictureIndexForCount(int count);

} // namespace game
