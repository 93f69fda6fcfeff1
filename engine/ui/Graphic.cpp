#include "engine/ui/Graphic.h"

#include "engine/data/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void Graphic::Register(Registry& r)
{
    r.Component<Graphic>("Graphic").Field("color", &Graphic::m_color).Field("raycastTarget", &Graphic::m_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const
{
    return GetComponent<RectTransform>();
}

} // namespace engine
