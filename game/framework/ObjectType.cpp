/*
 * Keeps the same five spellings in two places, a switch for storage keys and a table for the
 * registry, so a new enumerator needs an entry in both.
 */
#include "game/framework/ObjectType.h"

#include "engine/data/Registry.h"

namespace game
{

std::string_view ObjectTypeName(ObjectType type)
{
    switch (type)
    {
    case ObjectType::Train1:
        return "Train1";
    case ObjectType::Train2:
        return "Train2";
    case ObjectType::Escalator1:
        // Progress is stored under this exact spelling; changing it would cut the object off from
        // values already saved.
        return "Esclator1";
    case ObjectType::Gate1:
        return "Gate1";
    case ObjectType::Gate2:
        return "Gate2";
    }
    return {};
}

void RegisterObjectType(engine::Registry& r)
{
    r.Enum<ObjectType>("ObjectType", {{"Train1", ObjectType::Train1},
                                      {"Train2", ObjectType::Train2},
                                      {"Esclator1", ObjectType::Escalator1},
                                      {"Gate1", ObjectType::Gate1},
                                      {"Gate2", ObjectType::Gate2}});
}

} // namespace game
