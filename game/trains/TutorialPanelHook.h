#pragma once
#include <functional>

namespace game
{

// Seam to the view manager: a wagon that scores for the tutorial hides the tutorial panel through
// this hook. The UI sets it once its view manager exists; until then hiding is skipped.
class TutorialPanelHook
{
public:
    using Hider = std::function<void()>;

    static void Set(Hider hider) { s_hider = std::move(hider); }
    static bool IsSet() { return static_cast<bool>(s_hider); }
    // Hides the panel when a hider is installed; does nothing otherwise.
    static void HideTutorialPanel()
    {
        if (s_hider) s_hider();
    }

private:
    inline static Hider s_hider;
};

} // namespace game
