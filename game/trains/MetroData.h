#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Marks a station's metro object; no fields and no behaviour.
class MetroData : public engine::Component
{
public:
    static void Register(engine::Registry& r);
};

} // namespace game
