#pragma once
#include <string_view>

namespace engine
{
class Registry;
}

namespace game
{

// Unlockable station objects; each name is also the stored key of the object's unlock progress.
enum class ObjectType
{
    Train1 = 0,
    Train2 = 1,
    Escalator1 = 2,
    Gate1 = 3,
    Gate2 = 4,
};

// The enumerator's name exactly as spelled ("Esclator1"); empty for a value outside the list.
std::string_view ObjectTypeName(ObjectType type);

void RegisterObjectType(engine::Registry& r);

} // namespace game
