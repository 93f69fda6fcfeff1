/*
 * Keeps a reference to the RectTransform beside the graphic and tells it to look up its cached
 * roles again when the graphic is enabled or disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void Graphic::Register(Registry& r)
{
    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::m_color)
        .Field("raycastTarget", &Graphic::m_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const
{
    // A RectTransform being destroyed counts as absent, so the lookup below runs again.
    if (RectTransform* r = m_rect.Get(); r && !r->IsDestroying()) return r;
    m_rect.Reset(GetComponent<RectTransform>());
    return m_rect.Get();
}

void Graphic::OnEnable()
{
    if (RectTransform* r = GetRectTransform()) r->RefreshRoles();
}

void Graphic::OnDisable()
{
    if (RectTransform* r = GetRectTransform()) r->RefreshRoles();
}

} // namespace engine
