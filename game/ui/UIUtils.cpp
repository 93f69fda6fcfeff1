#include "game/ui/UIUtils.h"

#include <stdexcept>

#include "engine/math/Rect.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game
{

void UIUtils::ResizeToSafeArea(engine::RectTransform* rectTransform, const engine::Canvas* canvas)
{
    if (!rectTransform) throw std::invalid_argument("rectTransform");
    (void)canvas; // screen canvases cover the whole window, so its pixel rectangle is the screen's
    const engine::Rect safe = engine::Screen::SafeArea();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    rectTransform->SetAnchorMin({safe.x / w, safe.y / h});
    rectTransform->SetAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

} // namespace game
