#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// Marks the tutorial scene's wagon; no behaviour of its own.
class TutorialWagonCollider : public engine::Component
{
public:
    static void Register(engine::Registry& r);
};

} // namespace game
