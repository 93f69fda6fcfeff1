/*
 * Keeps the types and enums that data can name and finds them by data name or C++ type. A type
 * registration either enters the list and both maps together or is reported and set aside, so the
 * two lookups agree. Field value types are not checked while registering: Problems walks the
 * accepted types later, which lets a field use a struct or enum that is registered after it.
 */
#include "engine/data/Registry.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine
{

const FieldInfo* TypeInfo::FindField(std::string_view name) const
{
    for (const auto& f : m_fields)
        if (f->Name() == name) return f.get();
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const
{
    for (const auto& m : m_methods)
        if (m->Name() == name) return m.get();
    return nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const
{
    return m_createComponent ? m_createComponent() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateAsset() const
{
    return m_createAsset ? m_createAsset() : nullptr;
}

void TypeInfo::RunAfterLoad(void* self) const
{
    // Steps run in the order they were declared; Base<B>() repeats fields and methods but does not
    // copy these steps.
    for (const auto& fn : m_afterLoad)
        fn(self);
}

Registry::Registry()
{
    // Transform is always there so references can ask for it; data sets it through "transform".
    TypeInfo& t = AddType("Transform", TypeKind::Component, typeid(Transform));
    // Sets the hooks but no factory, so Self and Is work for Transform while CanCreate stays
    // false.
    SetObjectHooks<Transform>(t);
}

Registry::~Registry() = default;

Registry& Registry::Global()
{
    // Never destroyed: registered types must stay valid while statics of other areas shut down.
    static Registry* global = new Registry();
    return *global;
}

TypeInfo& Registry::AddType(std::string name, TypeKind kind, std::type_index type)
{
    // The name is copied, not moved, because the checks and messages below still read it.
    auto info = std::make_unique<TypeInfo>(name, kind, type);
    // Refers to the heap object, so it stays valid when info moves into a vector and when that
    // vector grows.
    TypeInfo& ref = *info;
    if (name.empty())
    {
        ReportError("a type was registered with an empty name");
        // The caller's TypeBuilder keeps a pointer to this entry and can go on adding fields to
        // it, so it must stay alive even though no lookup finds it.
        m_rejected.push_back(std::move(info));
        return ref;
    }
    if (auto it = m_byName.find(name); it != m_byName.end())
    {
        ReportError("type name \"" + name + "\" registered twice");
        m_rejected.push_back(std::move(info));
        return ref;
    }
    if (auto it = m_byType.find(type); it != m_byType.end())
    {
        ReportError("type \"" + name + "\" is the same C++ type as \"" + it->second->Name() +
                    "\", registered already");
        m_rejected.push_back(std::move(info));
        return ref;
    }
    m_byName.emplace(name, &ref);
    m_byType.emplace(type, &ref);
    m_types.push_back(std::move(info));
    return ref;
}

void Registry::AddEnum(std::string name, std::type_index type,
                       std::vector<std::pair<std::string, std::int64_t>> values)
{
    for (const auto& e : m_enums)
    {
        if (e->Name() == name) return ReportError("enum name \"" + name + "\" registered twice");
        if (e->Type() == type)
            return ReportError("enum \"" + name + "\" is the same C++ type as \"" + e->Name() +
                               "\", registered already");
    }
    // Names must differ but numbers may repeat: {A, 1}, {B, 1} is accepted, while {A, 1}, {A, 2}
    // drops the whole enum.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (values[i].first == values[j].first)
                return ReportError("enum \"" + name + "\": value name \"" + values[i].first +
                                   "\" given twice");
    m_enums.push_back(std::make_unique<EnumInfo>(std::move(name), type, std::move(values)));
}

const TypeInfo* Registry::Find(std::string_view name) const
{
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const
{
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const
{
    for (const auto& e : m_enums)
        if (e->Type() == type) return e.get();
    return nullptr;
}

const EnumInfo* Registry::FindEnum(std::string_view name) const
{
    for (const auto& e : m_enums)
        if (e->Name() == name) return e.get();
    return nullptr;
}

std::vector<std::string> Registry::Problems() const
{
    std::vector<std::string> out = m_errors;
    std::vector<std::type_index> needed;
    for (const auto& t : m_types)
        for (const auto& f : t->Fields())
        {
            // RequiredTypes appends, so without this the previous field's types would be reported
            // again under this field.
            needed.clear();
            f->Codec().RequiredTypes(needed);
            for (const auto& n : needed)
            {
                const TypeInfo* s = Find(n);
                // Being registered as a component or asset is not enough here; a
                // std::vector<SoundEntry> field passes once Struct<SoundEntry> has run.
                if (FindEnum(n) || (s && s->Kind() == TypeKind::Struct)) continue;
                out.push_back("type \"" + t->Name() + "\" field \"" + f->Name() + "\": value type " +
                              data_detail::TypeNameOf(*this, n) + " is not registered as a struct or enum");
            }
        }
    return out;
}

void Registry::ReportError(std::string message)
{
    Log::Error("Registry: " + message);
    m_errors.push_back(std::move(message));
}

// Lets TypeBuilder, whose header only forward-declares Registry, reach the private ReportError.
void data_detail::ReportRegistryError(Registry& registry, std::string message)
{
    registry.ReportError(std::move(message));
}

const TypeInfo* data_detail::FindRegistered(const Registry& registry, std::type_index type)
{
    return registry.Find(type);
}

} // namespace engine
