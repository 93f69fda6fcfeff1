#pragma once
#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace game
{

class HyperCasualButton;

// Shown over a stopped game (time scale 0); continue sets the time scale back to 1.
class PauseMenu : public View
{
public:
    engine::Ref<HyperCasualButton> m_ContinueButton;

    static void Register(engine::Registry& r);

    bool OnBackKey() override
    {
        OnContinueClicked();
        return true;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnContinueClicked();
};

} // namespace game
