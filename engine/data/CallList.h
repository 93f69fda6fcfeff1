#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/CallArgument.h"

namespace engine
{

class FieldCodec;
class MethodInfo;
class Registry;
class TypeInfo;

/// Calls of registered methods written in scene data and resolved when the scene loads:
/// `[{"target": {"ref": "id"}, "method": "LoadScene", "argument": "Station 1"}]`.
/// A target id naming an object picks its first component whose type has the method.
class CallList
{
public:
    /// One resolved call.
    struct Call
    {
        Ref<Component> target;              ///< reads as none once destroyed
        const TypeInfo* type = nullptr;     ///< registered type of the target
        const MethodInfo* method = nullptr; ///< the operation
        CallArgument argument;              ///< what it is called with
    };

    /// Calls each entry in order, skipping destroyed targets.
    void Invoke() const;
    /// Adds a call of `method` on `target` (looked up in `registry`); false when the target's type
    /// lacks the method or the argument does not fit it.
    bool Add(Component& target, std::string_view method, CallArgument argument = {},
             const Registry* registry = nullptr);
    /// Number of calls.
    std::size_t Count() const { return m_calls.size(); }
    /// True when there is nothing to call.
    bool Empty() const { return m_calls.empty(); }
    /// The calls in order.
    const std::vector<Call>& Calls() const { return m_calls; }
    /// Removes every call.
    void Clear() { m_calls.clear(); }

private:
    friend class CallListCodec;
    std::vector<Call> m_calls;
};

/// The codec of values of type V (defined in ValueCodec.h).
template <class V> const FieldCodec& CodecFor();
/// CallList fields have their own reader (targets and methods are checked against the scene).
template <> const FieldCodec& CodecFor<CallList>();

} // namespace engine
