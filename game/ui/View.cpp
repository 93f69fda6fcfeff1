/*
 * Switches only the view's own object, while IsShown depends on its parents too, so Show under an
 * inactive parent leaves IsShown false.
 */
#include "game/ui/View.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace game
{

void View::Show()
{
    GetObject().SetActive(true);
}

void View::Hide()
{
    GetObject().SetActive(false);
}

bool View::IsShown() const
{
    return GetObject().ActiveInHierarchy();
}

void View::Register(engine::Registry& r)
{
    r.Component<View>("View").Method("Show", &View::Show).Method("Hide", &View::Hide);
}

} // namespace game
