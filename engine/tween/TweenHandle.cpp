/*
 * Forwards each handle call to the TweenManager of the current runtime, passing the handle itself
 * so that the manager can match its index and generation to a live slot. The manager is looked up
 * afresh on every call, so a handle keeps no pointer that could dangle. With no manager, setters
 * do nothing and IsActive gives false.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine
{
namespace
{

// A handle may outlive its runtime (or be used between runtimes): then it names nothing.
TweenManager* Manager()
{
    // HasCurrent has to come first, and FindModule may still give null, so every caller tests the
    // result.
    return Runtime::HasCurrent() ? Runtime::Current().FindModule<TweenManager>() : nullptr;
}

} // namespace

bool TweenHandle::IsActive() const
{
    TweenManager* m = Manager();
    return m && m->IsActive(*this);
}

// The setters return a copy of the same handle, so a chain keeps going even when the tween is
// already gone.
TweenHandle TweenHandle::SetEase(Ease ease) const
{
    if (TweenManager* m = Manager()) m->SetEase(*this, ease);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const
{
    if (TweenManager* m = Manager()) m->SetDelay(*this, seconds);
    return *this;
}

TweenHandle TweenHandle::From() const
{
    if (TweenManager* m = Manager()) m->SetFrom(*this);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const
{
    if (TweenManager* m = Manager()) m->SetLoops(*this, loops, type);
    return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) const
{
    if (TweenManager* m = Manager()) m->SetIgnoreTimeScale(*this, ignore);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(TweenCallback fn) const
{
    // Without a manager the callback is simply destroyed with the parameter.
    if (TweenManager* m = Manager()) m->SetOnUpdate(*this, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback fn) const
{
    if (TweenManager* m = Manager()) m->SetOnComplete(*this, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::SetPaused(bool paused) const
{
    if (TweenManager* m = Manager()) m->SetPaused(*this, paused);
    return *this;
}

void TweenHandle::Kill(bool complete) const
{
    if (TweenManager* m = Manager()) m->Kill(*this, complete);
}

void TweenHandle::Restart(bool includeDelay) const
{
    if (TweenManager* m = Manager()) m->Restart(*this, includeDelay);
}

} // namespace engine
