#pragma once
#include "engine/core/CallbackList.h"
#include "engine/data/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine
{

/// A control that clicks: press on it and release over it. Code handlers (onClick) run first, in
/// registration order, then the scene data's onClickCalls.
class Button : public Selectable
{
public:
    /// Scene-data fields: Selectable's and onClickCalls.
    static void Register(Registry& r);

    /// Handlers run on every click.
    CallbackList<> onClick;

    /// Calls from scene data run after the handlers.
    const CallList& OnClickCalls() const { return m_onClickCalls; }
    CallList& OnClickCalls() { return m_onClickCalls; }

    /// Clicks it as the pointer would (nothing happens while it is not interactable or not active).
    void Click();

    /// Releasing over it clicks.
    void OnPointerUp(Vector2 pixel, bool inside) override;

private:
    CallList m_onClickCalls;
};

} // namespace engine
