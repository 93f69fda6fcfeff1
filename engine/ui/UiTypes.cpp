/*
 * Passes one registry to the static Register function of the UI types in a fixed order, with
 * Graphic ahead of UiImage and TextLabel, and Selectable ahead of Button, Toggle and Slider. A new
 * UI type needs its own line here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TimedCall.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine
{

void RegisterUiTypes(Registry& r)
{
    Sprite::Register(r);
    Canvas::Register(r);
    RectTransform::Register(r);
    Graphic::Register(r);
    UiImage::Register(r);
    TextLabel::Register(r);
    Selectable::Register(r);
    Button::Register(r);
    Toggle::Register(r);
    Slider::Register(r);
    TimedCall::Register(r);
}

} // namespace engine
