#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
class Sprite;
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

// Counts hits in quick succession and, once a burst is over, shows a combo picture for 3 or more.
class MultiKillsFeedback : public engine::Component
{
public:
    float Remaining_Time = 1;
    float time_counter = 0;
    bool combo_Started = false;
    int number_of_Combo = 0;
    // Same layout as the encouraging words: entry k for k + 3 hits, entry 9 for 12 and more.
    std::vector<engine::Ref<engine::Sprite>> ComboSprites;
    engine::Ref<engine::UiImage> ComboSpritePrefab;
    engine::Ref<engine::TextLabel> enemyCountText;
    std::string text1 = "You killed ";
    std::string text2 = " enemies at once!";

    // One hit; each schedules its own evaluation Remaining_Time later.
    void Adding_Combo();

    static void Register(engine::Registry& r);

private:
    void Show_Combo_Feedback();
    void Disable_Combo_Text();
    void SetComboText(int count);

    bool m_warnedPictures = false;
};

} // namespace game
