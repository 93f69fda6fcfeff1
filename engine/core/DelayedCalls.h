#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine
{

class Component;

/// Calls by name after a delay of scaled time, optionally repeating; they belong to a component
/// and are cancelled with it.
class DelayedCalls
{
public:
    /// Calls `fn` once `delay` scaled seconds from now (on a later frame); repeats every `repeat` > 0.
    void Add(Component* owner, std::string name, float delay, float repeat, std::function<void()> fn);
    /// Cancels the owner's calls with this name (all of them if `name` is empty).
    void Cancel(const Component* owner, std::string_view name);
    /// True when the owner has a pending call with this name (any name if empty).
    bool IsPending(const Component* owner, std::string_view name) const;
    /// Runs the calls that are due (the frame's delayed-call step).
    void RunDue();
    void Clear();
    std::size_t Count() const;

private:
    struct Entry
    {
        Ref<Component> owner;
        const Component* ownerPtr;
        std::string name;
        double due;
        float repeat;
        std::int64_t addedFrame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<Entry> m_entries;
    int m_depth = 0;
};

} // namespace engine
