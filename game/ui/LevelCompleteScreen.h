/*
 * Keeps the result screen's widgets next to the values last given to them, with getters for
 * callers and setters that skip repeats.
 */
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace engine
{
class Slider;
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

class AbstractGameEvent;
class HyperCasualButton;

// Opens with a scale-in after the level goal is reached; its next button loads the stored station.
class LevelCompleteScreen : public View
{
public:
    static constexpr float k_ScaleInTime = 0.5f;

    engine::Ref<HyperCasualButton> m_NextButton;
    // Lit from the front: a count of 2 turns on entries 0 and 1 and turns off the rest. Empty
    // entries are skipped but still take up a position.
    std::vector<engine::Ref<engine::UiImage>> m_Stars;
    engine::Ref<AbstractGameEvent> m_NextLevelEvent;
    engine::Ref<engine::TextLabel> m_GoldText;
    engine::Ref<engine::Slider> m_XpSlider;
    int m_GoldValue = 0;
    float m_XpValue = 0;
    // -1 matches no real count, so a first SetStarCount(0) still gets past the equality check and
    // turns the stars off.
    int m_StarCount = -1;

    engine::Slider* XpSlider() const { return m_XpSlider.Get(); }
    int GoldValue() const { return m_GoldValue; }
    void SetGoldValue(int g);
    float XpValue() const { return m_XpValue; }
    void SetXpValue(float x);
    int StarCount() const { return m_StarCount; }
    void SetStarCount(int n);

    void Show() override;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DisplayStars(int count);
    void OnNextButtonClicked();
};

} // namespace game
