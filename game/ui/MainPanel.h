#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Marks the menu scene's root; no behaviour.
class MainPanel : public engine::Component
{
public:
    static void Register(engine::Registry& r);
};

} // namespace game
