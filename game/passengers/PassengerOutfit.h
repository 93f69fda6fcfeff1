#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Material;
class MeshRenderer;
class Registry;
} // namespace engine

namespace game
{

// Dresses each passenger made from one template in the next outfit of a list, so a crowd is not
// one colour. Runs after loading, before the passenger reads its own colour on creation.
class PassengerOutfit : public engine::Component
{
public:
    std::vector<engine::Ref<engine::Material>> outfits;
    // The renderers that wear the outfit.
    std::vector<engine::Ref<engine::MeshRenderer>> wearers;

    void PutOn();

    static void Register(engine::Registry& r);

private:
    // Taken in turn rather than drawn: dressing must not shift the game's random sequence.
    inline static std::size_t s_nextOutfit = 0;
};

} // namespace game
