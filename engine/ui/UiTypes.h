#pragma once

namespace engine
{

class Registry;

/// Registers the UI components, assets and enums for scene data: Canvas, RectTransform, Graphic,
/// UiImage, TextLabel, Selectable, Button, Toggle, Slider, TimedCall, Sprite and their enums.
void RegisterUiTypes(Registry& r);

} // namespace engine
