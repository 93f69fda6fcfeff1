#pragma once
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/data/MemberField.h"
#include "engine/data/RebasedField.h"
#include "engine/data/TypeInfo.h"

namespace engine
{

class Registry;

namespace data_detail
{
/// Records a registration mistake on the registry (also logged).
void ReportRegistryError(Registry& registry, std::string message);
/// The registered type for a C++ type, or null.
const TypeInfo* FindRegistered(const Registry& registry, std::type_index type);
} // namespace data_detail

/// Chained calls declaring the fields of one registered type T: `.Field("speed", &T::speed)`.
template <class T> class TypeBuilder
{
public:
    /// Declares fields of `type` in `registry` (made by Registry::Component/Asset/Struct).
    TypeBuilder(Registry& registry, TypeInfo& type) : m_registry(&registry), m_type(&type) {}

    /// Declares a data member (of T or one of its bases) under a data name; its initial value is the default.
    template <class C, class V> TypeBuilder& Field(std::string name, V C::*member)
    {
        static_assert(std::is_base_of_v<C, T>,
                      "the member must belong to the registered type or a base of it");
        static_assert(!std::is_member_function_pointer_v<V C::*>, "Field takes a data member");
        if (!CheckNewName(name)) return *this;
        m_type->m_fields.push_back(std::make_unique<MemberField<T, C, V>>(std::move(name), member));
        return *this;
    }

    /// Marks the field declared last as required: scene data must set it, and not to null.
    TypeBuilder& Required()
    {
        if (!m_type->m_fields.empty()) m_type->m_fields.back()->SetRequired();
        return *this;
    }

    /// Limits the number field declared last to [lo, hi]; data outside is an error naming the field.
    TypeBuilder& Range(double lo, double hi)
    {
        if (!m_type->m_fields.empty()) m_type->m_fields.back()->SetRange(lo, hi);
        return *this;
    }

    /// Repeats every field registered so far for B (registered earlier, a base of T).
    template <class B> TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>, "Base<B> needs B to be a base of the registered type");
        const TypeInfo* base = data_detail::FindRegistered(*m_registry, typeid(B));
        if (!base)
        {
            data_detail::ReportRegistryError(*m_registry,
                                             "type \"" + m_type->Name() +
                                                 "\": Base<...>() names a type that is not registered yet");
            return *this;
        }
        for (const auto& f : base->Fields())
        {
            if (!CheckNewName(f->Name())) continue;
            m_type->m_fields.push_back(std::make_unique<RebasedField>(
                *f, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }));
        }
        for (const auto& m : base->Methods())
        {
            if (m_type->FindMethod(m->Name())) continue;
            const MethodInfo* inner = m.get(); // owned by the base's TypeInfo, which outlives this one's use
            m_type->m_methods.push_back(
                std::make_unique<MethodInfo>(m->Name(), m->ArgumentKind(),
                                             [inner](void* self, const CallArgument& a)
                                             { inner->Invoke(static_cast<B*>(static_cast<T*>(self)), a); }));
        }
        return *this;
    }

    /// Declares a member function scene data may call by name (CallList): `void()`, `void(bool)`,
    /// `void(int)`, `void(float)` or `void(const std::string&)`.
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)())
    {
        return AddMethod<C>(std::move(name), CallArgument::Kind::None,
                            [fn](C& c, const CallArgument&) { (c.*fn)(); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(bool))
    {
        return AddMethod<C>(std::move(name), CallArgument::Kind::Bool,
                            [fn](C& c, const CallArgument& a) { (c.*fn)(a.boolValue); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(int))
    {
        return AddMethod<C>(std::move(name), CallArgument::Kind::Int,
                            [fn](C& c, const CallArgument& a) { (c.*fn)(a.intValue); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(float))
    {
        return AddMethod<C>(std::move(name), CallArgument::Kind::Float,
                            [fn](C& c, const CallArgument& a) { (c.*fn)(a.floatValue); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&))
    {
        return AddMethod<C>(std::move(name), CallArgument::Kind::String,
                            [fn](C& c, const CallArgument& a) { (c.*fn)(a.stringValue); });
    }

    /// A member function run once after every field of an instance was set (fix-ups needing several fields).
    template <class C> TypeBuilder& AfterLoad(void (C::*method)())
    {
        static_assert(std::is_base_of_v<C, T>,
                      "AfterLoad takes a method of the registered type or a base of it");
        m_type->m_afterLoad.push_back([method](void* self)
                                      { (static_cast<C*>(static_cast<T*>(self))->*method)(); });
        return *this;
    }

    /// Scene data must give every object with this component a component of type `name` too
    /// (loading and --validate report the object otherwise).
    TypeBuilder& Requires(std::string name)
    {
        m_type->m_required.push_back(std::move(name));
        return *this;
    }

    /// The type being declared.
    const TypeInfo& Info() const { return *m_type; }

private:
    template <class C, class F> TypeBuilder& AddMethod(std::string name, CallArgument::Kind kind, F call)
    {
        static_assert(std::is_base_of_v<C, T>,
                      "the method must belong to the registered type or a base of it");
        if (m_type->FindMethod(name))
        {
            data_detail::ReportRegistryError(*m_registry, "type \"" + m_type->Name() + "\": method \"" +
                                                              name + "\" registered twice");
            return *this;
        }
        m_type->m_methods.push_back(std::make_unique<MethodInfo>(
            std::move(name), kind,
            [call](void* self, const CallArgument& a) { call(*static_cast<C*>(static_cast<T*>(self)), a); }));
        return *this;
    }

    bool CheckNewName(const std::string& name)
    {
        if (!m_type->FindField(name)) return true;
        data_detail::ReportRegistryError(*m_registry, "type \"" + m_type->Name() + "\": field \"" + name +
                                                          "\" registered twice");
        return false;
    }

    Registry* m_registry;
    TypeInfo* m_type;
};

} // namespace engine
