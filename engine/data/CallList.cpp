/*
 * Stores calls resolved to a target, type and method and runs them later in order; Add does the
 * lookups and the argument check up front, so Invoke looks up no names.
 */
#include "engine/data/CallList.h"

#include "engine/data/Registry.h"

namespace engine
{

void CallList::Invoke() const
{
    // A call may change this list (a target clearing it): walk by index, re-checking the size.
    const std::size_t count = m_calls.size();
    // Calls added while running wait for the next Invoke, as the count is taken beforehand.
    for (std::size_t i = 0; i < count && i < m_calls.size(); ++i)
    {
        const Call& call = m_calls[i];
        Component* target = call.target.Get();
        if (!target || target->IsDestroying() || !call.method || !call.type) continue;
        call.method->Invoke(call.type->Self(target), call.argument);
    }
}

bool CallList::Add(Component& target, std::string_view method, CallArgument argument,
                   const Registry* registry)
{
    const Registry& r = registry ? *registry : Registry::Global();
    const TypeInfo* type = r.Find(typeid(target));
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m || !m->Accepts(argument.kind)) return false;
    // Int(3) already holds floatValue 3.0, so changing the kind is enough.
    if (argument.kind == CallArgument::Kind::Int && m->ArgumentKind() == CallArgument::Kind::Float)
        argument.kind = CallArgument::Kind::Float;
    m_calls.push_back(Call{Ref<Component>(&target), type, m, std::move(argument)});
    return true;
}

} // namespace engine
