#pragma once
#include <functional>
#include <string>

#include "engine/data/CallArgument.h"

namespace engine
{

/// An operation of a registered component type that scene data may call by name (CallList).
class MethodInfo
{
public:
    /// Runs the method on `self` (a pointer to the registered type) with `argument`.
    using Invoker = std::function<void(void* self, const CallArgument& argument)>;

    /// A method called `name` taking an argument of `kind` (None for `void()`).
    MethodInfo(std::string name, CallArgument::Kind kind, Invoker invoke)
        : m_name(std::move(name)), m_kind(kind), m_invoke(std::move(invoke))
    {
    }

    /// Name in data files.
    const std::string& Name() const { return m_name; }
    /// The argument kind the method takes.
    CallArgument::Kind ArgumentKind() const { return m_kind; }
    /// True when data giving `given` may call it (an int is accepted where a float is wanted).
    bool Accepts(CallArgument::Kind given) const
    {
        return given == m_kind || (m_kind == CallArgument::Kind::Float && given == CallArgument::Kind::Int);
    }
    /// Calls the method on `self` (a pointer to the registered type, as TypeInfo::Self gives).
    void Invoke(void* self, const CallArgument& argument) const { m_invoke(self, argument); }

private:
    std::string m_name;
    CallArgument::Kind m_kind;
    Invoker m_invoke;
};

} // namespace engine
