/*
 * Drains a bar image to empty over a given time, recolours it on the way and then calls an
 * optional action. Initialized replaces any running countdown with a new time and action, and
 * fillBar builds the tween whose steps go to OnFillStep. The tween handle, the time and the action
 * are shared state, so a new countdown has to replace all three together.
 */
#include "game/ui/TimeBar.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"

namespace game
{

namespace
{
constexpr float k_YellowBelow = 0.4f;
constexpr float k_RedBelow = 0.15f;
} // namespace

void TimeBar::OnCreate()
{
    // Starts a 5 second countdown at creation; a later Initialized replaces it.
    time_s = 5;
    fillBar();
}

void TimeBar::Initialized(float timeSecond, std::function<void()> afterFillAction)
{
    // Killed first: the old tween would otherwise write the same fill alongside the new one and,
    // on finishing, call the newly stored action too early.
    m_fill.Kill();
    time_s = timeSecond;
    afterCompleteAction = std::move(afterFillAction);
    fillBar();
}

void TimeBar::fillBar()
{
    // Green is set here because OnFillStep switches only to yellow and red.
    Setcolor(BarColor::Green);
    engine::UiImage* image = barImage.Get();
    if (!image) return;
    // Runs from the image's current fill, whatever it is, down to 0 in time_s seconds.
    m_fill = engine::Tween::FillAmount(
                 image, [image] { return image->FillAmount(); },
                 [image](float f) { image->SetFillAmount(f); }, 0.0f, time_s)
                 .OnUpdate([this] { OnFillStep(); })
                 .OnComplete(
                     [this]
                     {
                         // Calling an empty std::function throws, so a countdown without an action
                         // is tested for here.
                         if (afterCompleteAction) afterCompleteAction();
                     });
}

void TimeBar::OnFillStep()
{
    const float fill = barImage ? barImage->FillAmount() : 0;
    // Red is tested first because a fill below 0.15 is also below 0.4. At exactly 0.15 the bar is
    // still yellow, and at exactly 0.4 it keeps its green.
    if (fill < k_RedBelow)
        Setcolor(BarColor::Red);
    else if (fill < k_YellowBelow)
        Setcolor(BarColor::Yellow);
}

void TimeBar::Setcolor(BarColor type)
{
    // The enum value is the index into color, so the list must follow the order of the enum.
    const auto i = static_cast<std::size_t>(type);
    if (i >= color.size())
    {
        // The bar keeps its own colour; said once, not on every step.
        if (!m_warnedColours)
            engine::Log::Warning("TimeBar on \"" + GetObject().Name() + "\" has " +
                                 std::to_string(color.size()) + " colours, needs 3");
        m_warnedColours = true;
        return;
    }
    if (barImage) barImage->SetColor(color[i]);
}

void TimeBar::Register(engine::Registry& r)
{
    r.Component<TimeBar>("TimeBar")
        .Field("barImage", &TimeBar::barImage)
        .Field("color", &TimeBar::color)
        .Field("time_s", &TimeBar::time_s);
}

} // namespace game
