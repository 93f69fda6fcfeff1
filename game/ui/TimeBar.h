#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"

namespace engine
{
class Registry;
class UiImage;
} // namespace engine

namespace game
{

enum class BarColor
{
    Green = 0,
    Yellow = 1,
    Red = 2
};

// A bar that empties over a given time, green to yellow to red as it runs out.
class TimeBar : public engine::Component
{
public:
    engine::Ref<engine::UiImage> barImage;
    // Indexed by BarColor.
    std::vector<engine::Color> color;
    float time_s = 5;
    std::function<void()> afterCompleteAction;

    // Starts a new run; a run still going is stopped first so the callback runs once.
    void Initialized(float timeSecond, std::function<void()> afterFillAction);

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;

private:
    void fillBar();
    void Setcolor(BarColor type);
    void OnFillStep();

    engine::TweenHandle m_fill;
    bool m_warnedColours = false;
};

} // namespace game
