/*
 * Hands out materials in rotation through one counter shared by all instances, putting the same
 * material on each wearer.
 */
#include "game/passengers/PassengerOutfit.h"

#include "engine/data/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game
{

void PassengerOutfit::PutOn()
{
    // Must come before the modulo, which cannot divide by zero. With three outfits the counter
    // picks 0, 1, 2, then 0 again.
    if (outfits.empty()) return;
    engine::Material* outfit = outfits[s_nextOutfit++ % outfits.size()].Get();
    for (const auto& wearer : wearers)
        if (wearer) wearer->SetSharedMaterial(outfit);
}

void PassengerOutfit::Register(engine::Registry& r)
{
    r.Component<PassengerOutfit>("PassengerOutfit")
        .Field("outfits", &PassengerOutfit::outfits)
        .Field("wearers", &PassengerOutfit::wearers)
        .AfterLoad(&PassengerOutfit::PutOn);
}

} // namespace game
