#pragma once
#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace game
{

class HyperCasualButton;

// The shop: for now one button that goes back.
class ShopView : public View
{
public:
    engine::Ref<HyperCasualButton> m_Button;

    static void Register(engine::Registry& r);

    bool OnBackKey() override
    {
        OnButtonClick();
        return true;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClick();
};

} // namespace game
