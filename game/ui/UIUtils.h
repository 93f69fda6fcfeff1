#pragma once

namespace engine
{
class Canvas;
class RectTransform;
} // namespace engine

namespace game
{

class UIUtils
{
public:
    // Anchors `rectTransform` to the screen's safe area. Throws std::invalid_argument naming
    // "rectTransform" when it is missing.
    static void ResizeToSafeArea(engine::RectTransform* rectTransform, const engine::Canvas* canvas);
};

} // namespace game
