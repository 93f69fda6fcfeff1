#include "game/ui/ShopView.h"

#include "engine/data/Registry.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

namespace game
{

void ShopView::OnEnable()
{
    if (m_Button) m_Button->AddListener(this, &ShopView::OnButtonClick);
}

void ShopView::OnDisable()
{
    if (m_Button) m_Button->RemoveListener(this, &ShopView::OnButtonClick);
}

void ShopView::OnButtonClick()
{
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->GoBack();
    // Opened straight from the main menu there is no history to go back to: close and show the menu.
    if (!IsShown()) return;
    Hide();
    if (MainMenu* menu = ui->FindView<MainMenu>(); menu && !menu->IsShown()) menu->Show();
}

void ShopView::Register(engine::Registry& r)
{
    r.Component<ShopView>("ShopView").Base<View>().Field("m_Button", &ShopView::m_Button);
}

} // namespace game
