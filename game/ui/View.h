#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

// A screen or panel: shown by activating its object, hidden by deactivating it.
class View : public engine::Component
{
public:
    virtual void Initialize() {}
    virtual void Show();
    virtual void Hide();

    // Active in the hierarchy (what the player can see of it).
    bool IsShown() const;
    // The back key (Esc, a phone's back button) reached this shown view; true when it acted.
    virtual bool OnBackKey() { return false; }

    static void Register(engine::Registry& r);
};

} // namespace game
