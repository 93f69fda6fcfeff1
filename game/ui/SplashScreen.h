#pragma once
#include "game/ui/View.h"

namespace game
{

// An empty view a scene may place; nothing shows it.
class SplashScreen : public View
{
public:
    static void Register(engine::Registry& r);
};

} // namespace game
